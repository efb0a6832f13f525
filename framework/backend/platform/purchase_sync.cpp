#include "framework/backend/platform/purchase_sync.h"

#include "framework/backend/platform/purchase_sync_v2.h"

#include <algorithm>
#include <cctype>

#include "platform/core/reflect.h"

namespace kestrel::payments {

PLAT_RECORD(PurchaseSyncResponse, status, environment);
PLAT_ENUM(PurchaseRequestStatus, OK, FAILED, RETRY);
PLAT_RECORD(PurchaseVerificationResult, status, environment);
PLAT_RECORD(PurchaseClaimResult, status, etag, error);
PLAT_RECORD(PurhaseVerifyRequest, transactionId, receipt);

bool IsSandboxEnvironment(const std::optional<std::string>& environment) {
    if (!environment) return false;
    std::string sandbox = SANDBOX;
    return std::equal(environment->begin(), environment->end(), sandbox.begin(), sandbox.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

void AnswerVerification(const PurchaseSyncResponse& response, const OnPurhasedWithSync& onComplete) {
    bool sandbox = IsSandboxEnvironment(response.environment);
    if (response.status == 0) {
        onComplete(PurchaseVerificationStatus::VALID, sandbox, std::nullopt);
    } else if (response.failure) {
        onComplete(PurchaseVerificationStatus::RETRY, sandbox, "The verification request failed: " + *response.failure);
    } else if (response.status == -1) {
        onComplete(PurchaseVerificationStatus::RETRY, sandbox,
                   "Could not verify purchase at this time, it could work later");
    } else {
        onComplete(PurchaseVerificationStatus::INVALID, sandbox, "Purchase could not be verified");
    }
}

}  // namespace kestrel::payments
