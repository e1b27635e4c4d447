#pragma once
// Checks of the command line's values, each giving "" for a good value or the reason it is
// refused, with the bounds written as a player reads them.
#include <string>

namespace garmora::app::checks {

std::string FolderName(const std::string& value);   // not empty, not another option
std::string FrameCount(const std::string& value);   // 0 to 2147483647
std::string GameSeconds(const std::string& value);  // a finite number of seconds, 0 or more
std::string StepSeconds(const std::string& value);  // 0.0001 to 1 s
std::string Seed(const std::string& value);         // 0 to 2^64 - 1
std::string DecimalSeparator(const std::string& value);  // "." or ","
std::string ScriptFile(const std::string& value);   // a regular file of at most 4 MB
std::string WallClock(const std::string& value);
std::string AdsFill(const std::string& value);      // fill, nofill or fail, or NETWORK=that
std::string RemoteFetch(const std::string& value);  // success, throttled, failed, pending or unavailable
std::string RemoteValuesFile(const std::string& value);  // a regular file of at most 4 MB
std::string Consent(const std::string& value);        // required, obtained or notrequired
std::string Notifications(const std::string& value);  // ask, allow or deny
std::string Intent(const std::string& value);         // a notification's intent data: not empty
std::string ScreenSize(const std::string& value);  // WxH, 320x240 to 7680x4320
// The width and height of a good WxH; false otherwise.
bool ReadScreenSize(const std::string& value, int& width, int& height);
std::string DeviceRamMb(const std::string& value);  // 0 to 1048576 MB    // ISO 8601 date and time with its UTC offset, years 1970 to 9999

}  // namespace garmora::app::checks
