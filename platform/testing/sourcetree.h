#pragma once
// Files of the source tree that the tests read (schemas, golden files, data),
// found at run time under PROJECT_SOURCE_DIR, which the test main sets: a path
// compiled into a test would keep a fresh clone from reusing the compiler
// cache.

#include <QString>

inline QString sourceTreePath(const QString& relative) {
    return qEnvironmentVariable("PROJECT_SOURCE_DIR") + u'/' + relative;
}
