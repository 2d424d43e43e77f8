#pragma once

#include "export/FlatRun.h"

#include <exception>
#include <future>
#include <utility>

namespace kestrava {

// Runs of frames one after the other that show one recorded picture framed alike: the first run draws its first
// frame whole and shares its page, with that frame converted for the writer (`Picture`), with the later runs, which
// wait for it, draw their overlays over that page and convert only what changes from it. Holds one canvas-sized
// picture and one converted one. Thread-safe.
template <typename Picture> class PageSpan {
public:
    struct First {
        FlatPage page;
        Picture picture;
    };

    void share(FlatPage page, Picture picture) { made_.set_value(First{std::move(page), std::move(picture)}); }
    // The first run failed: the later ones fail alike.
    void fail(std::exception_ptr error) { made_.set_exception(std::move(error)); }
    // Waits for the first run's frame; rethrows its failure.
    const First& first() const { return first_.get(); }

private:
    std::promise<First> made_;
    std::shared_future<First> first_ = made_.get_future().share();
};

// What a run of a flat film reads: its recorded picture, and the span it belongs to (none when alone).
template <typename Picture> struct SpanRun {
    QImage recorded;
    std::shared_ptr<PageSpan<Picture>> span;
    // Whether this run is the span's first, which shares its first frame.
    bool opens = false;
};

} // namespace kestrava
