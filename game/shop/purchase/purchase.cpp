/*
 * Gives each purchase issue a fixed name, which PurchaseHandlerException uses as its message.
 */
#include "game/shop/purchase/purchase.h"

namespace Harrowdel {

const char* ToString(PurchaseIssue issue) {
    switch (issue) {
        case PurchaseIssue::FailedToPresave:
            return "FailedToPresave";
        case PurchaseIssue::FailedToApply:
            return "FailedToApply";
        case PurchaseIssue::FailedToRollback:
            return "FailedToRollback";
        case PurchaseIssue::FailedToVerify:
            return "FailedToVerify";
        case PurchaseIssue::InvalidReceipt:
            return "InvalidReceipt";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "Unknown";
}

}  // namespace Harrowdel
