/*
 * Reads two of the stored privacy answers afresh from PlayerPrefs at each call.
 */
#include "model/StoredConsent.h"

#include "engine/storage/PlayerPrefs.h"

namespace pinfolk {

bool StoredConsent::StartNoticeAccepted() {
    return engine::PlayerPrefs::GetInt(AgreedStartPolicy, 0) == 1;
}

// Any nonzero value counts as opted out, while acceptance needs exactly 1.
bool StoredConsent::OptedOut() {
    return engine::PlayerPrefs::GetInt(OptOutToggle, 0) != 0;
}

} // namespace pinfolk
