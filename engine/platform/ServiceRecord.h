#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// What the stand-in services were told and what they showed (consent, adverts shown, addresses opened),
// one line each, "<UTC time, ISO 8601>\t<service>\t<what>", appended to kFileName in DataDir. It holds no
// id nor key. Main thread only.
class ServiceRecord {
  public:
    ServiceRecord() = delete;

    // False when the file cannot be written (logged once per folder).
    static bool Write(std::string_view service, std::string_view what);
    static std::filesystem::path FilePath();

    static constexpr std::string_view kFileName = "services-record.log";
};

} // namespace engine
