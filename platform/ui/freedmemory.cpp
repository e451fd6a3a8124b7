#include "platform/ui/freedmemory.h"

#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void returnFreedMemoryWhenIdle() {
#ifdef __GLIBC__
    // The heap keeps what is freed for reuse; a freed report of a thousand
    // pages lies in its middle, where only a trim reaches it.
    QTimer::singleShot(0, [] { malloc_trim(0); });
#endif
}
