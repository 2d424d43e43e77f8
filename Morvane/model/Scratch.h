#pragma once

#include <QString>

#include <memory>

namespace kestrava {

// The per-process folder of temporary media ("morvane-" and the process id), private to the
// user and on disk: inside $XDG_CACHE_HOME/kestrava (by default ~/.cache/kestrava), a folder of mode
// 0700 used only when it is a real folder owned by the user; else inside the temporary directory
// ($TMPDIR when it names a folder, else /tmp).
class Scratch {
public:
    Scratch() = delete;

    // Shared owner of one file: when the last copy goes, the file is deleted if it lies
    // directly in the scratch folder. Files elsewhere are never deleted.
    class Media {
    public:
        explicit Media(QString path);
        // Copies share the ownership; a move hands it over and leaves a holder of no file.
        Media(const Media&) = default;
        Media& operator=(const Media&) = default;
        Media(Media&&) noexcept = default;
        Media& operator=(Media&&) noexcept = default;

        // Empty for a moved-from holder.
        const QString& path() const;

        friend bool operator==(const Media& a, const Media& b) { return a.path() == b.path(); }

    private:
        struct Owner {
            explicit Owner(QString file)
                : path(std::move(file))
            {
            }
            Owner(const Owner&) = delete;
            Owner& operator=(const Owner&) = delete;
            ~Owner();
            const QString path;
        };
        std::shared_ptr<const Owner> owner_;
    };

    static int processID();

    // The folder, made with mode 0700 on first use. An existing entry of that name is used only
    // when it is a real folder (not a link) owned by the user; otherwise a fresh private folder
    // with a random suffix takes its place.
    static QString directory();

    // A new, not yet existing path in the folder: prefix, "-", an upper-case UUID, ".", ext.
    static QString file(const QString& prefix, const QString& ext);

    // Deletes this process's folder with everything in it, ignoring errors.
    static void remove();

    // Deletes the folders, owned by the user, of processes that no longer exist, in the cache and the
    // temporary directory.
    static void removeStale();
};

} // namespace kestrava
