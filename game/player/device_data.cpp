/*
 * Ends a batch with one Save, clearing the pointer first so a repeated Dispose does nothing.
 */
#include "game/player/device_data.h"

namespace Harrowdel {

void LocalDeviceDataSaveBatch::Dispose() {
    if (!localDeviceData) return;
    ILocalDeviceData* target = localDeviceData;
    localDeviceData = nullptr;
    target->Save();
}

}  // namespace Harrowdel
