#pragma once
// A path resolved the way the kernel resolves it, part by part from `/`, so
// that what judges a path and what then uses it see the same files: every
// link on the way is followed from the folder it stands in, and ".." steps
// back from the folder actually reached, never by tidying the text.

#include <QString>

#include <functional>
#include <sys/stat.h>

namespace brev {

struct PathWalk {
    // Where the path leads: no link, "." or ".." left in it; the parts not
    // there yet are appended as they stand.
    QString path;
    // The errno that ended the walk early: a part that cannot be looked at,
    // a part below a file (ENOTDIR), too many links (ELOOP), ".." below a
    // part not there yet (ENOENT). 0 when the walk went through or the
    // visitor stopped it.
    int error = 0;
};

// Sees each part the walk reaches: an existing one as lstat saw it (a link
// before it is followed), and the first part that does not exist with a null
// status. Returns false to stop the walk.
using PathVisitor = std::function<bool(const QString& part, const struct stat* status)>;

// Walks `path` (relative to the current folder when not absolute), calling
// `visit`, when given, with `/` and every part after it.
PathWalk walkPath(const QString& path, const PathVisitor& visit = {});

} // namespace brev
