#pragma once

#include <exception>
#include <string>

namespace kestrava {

// A failure of the media layer. what() is the fixed sentence of its kind; detail() holds the
// library's own words for logs and tests.
class MediaError : public std::exception {
public:
    enum class Kind {
        unsupported, // the file type is not one the program reads
        unreadable, // the file cannot be opened or decoded
        noVideo, // the file has no video stream
        noAudio, // the file has no audio stream
        refused, // the file asks to open other files or addresses
        badInput, // arguments the operation cannot work with
        encoder, // encoding or writing failed
        noSpace, // the disk is full
        tooLarge, // the file grew beyond what the file system allows
    };

    MediaError(Kind kind, std::string detail = {});

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    const char* what() const noexcept override;

private:
    Kind kind_;
    std::string detail_;
};

} // namespace kestrava
