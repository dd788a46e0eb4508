// The diagnostic sink of the loaders (image, COLLADA): it takes printf-style
// messages and discards them, so callers may rely only on its returning at
// once. One global instance, g_Logger, lives for the whole run.
#pragma once

namespace Tandrel {

class Logger {
public:
    virtual ~Logger();

    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

extern Logger g_Logger;

} // namespace Tandrel
