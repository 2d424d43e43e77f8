#pragma once

#include "model/UserError.h"

namespace kestrava {

// A failure of the file system while reading or writing a document.
class FileError : public UserError {
public:
    enum class Kind { noSpace, tooLarge, noPermission, notFound, readFailed, writeFailed, unnamedPath };

    explicit FileError(Kind kind);
    // The kind for the C library's error number; `writing` picks the sentence of other failures.
    static FileError fromErrno(int error, bool writing);

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace kestrava
