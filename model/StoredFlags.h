#pragma once
#include <string_view>

namespace pinfolk {

// Yes/no values in the key-value store, kept as the integers 1 and 0. Every read goes to the store.
class StoredFlags {
  public:
    StoredFlags() = delete;

    // False when the store could not keep the value; callers may ignore it.
    static bool SetBool(std::string_view key, bool value);
    // True exactly when the key holds the integer 1; a missing key gives defaultValue. Any other integer
    // reads as false, and a value of another type as the default, each with one warning per key.
    static bool GetBool(std::string_view key, bool defaultValue);
    // A plain integer key; a value of another type reads as the default, with one warning per key.
    static int GetInt(std::string_view key, int defaultValue);
};

} // namespace pinfolk
