// The fatal consistency check: guards conditions that must never fail (an
// index inside its list, a positive reference count, a non-null object).
// A failed check reports the source file and line and ends the program.
// Input read from files never reaches it.
#pragma once

namespace Tandrel {

void CheckUnexpectedError(bool ok, const char* file, unsigned line);

} // namespace Tandrel

#define TD_CHECK(condition) ::Tandrel::CheckUnexpectedError(static_cast<bool>(condition), __FILE__, __LINE__)
