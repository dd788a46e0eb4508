/*
 * Drops each message without reading its format or arguments.
 */
#include "Common/Logger.h"

namespace Tandrel {

Logger g_Logger;

Logger::~Logger() = default;

void Logger::Print(const char*, ...)
{
}

} // namespace Tandrel
