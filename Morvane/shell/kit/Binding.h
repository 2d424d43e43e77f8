#pragma once

#include <functional>

namespace kestrava {

// A value a view shows and changes without owning it: read with `get`, written with `set`.
template <class T> struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;
};

} // namespace kestrava
