#pragma once

#include <exception>
#include <string>

namespace kestrava {

// A failure of the GIF layer. what() is the fixed sentence of its kind; detail() holds the library's own words.
class GifError : public std::exception {
public:
    enum class Kind {
        cannotCreate, // the file or the encoder could not be made
        badFrame, // a frame could not be turned into palette pixels
        writeFailed, // writing or finishing the file failed
    };

    GifError(Kind kind, std::string detail = {});

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    const char* what() const noexcept override;

private:
    Kind kind_;
    std::string detail_;
};

} // namespace kestrava
