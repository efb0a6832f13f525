#include "game/tutorials/meta/shard_tutorial.h"

#include "game/tutorials/meta/meta_tutorial_helpers.h"

namespace Harrowdel {

plat::Routine ShardTutorialExecutor::DoActivate() {
    collectSignal->AddListener(this, &ShardTutorialExecutor::OnCollect);
    co_return;
}

void ShardTutorialExecutor::OnCollect(plat::Ref<ITutorialShardMeter> meter) {
    if (!meter || meter->Context() != ShardMeterContext::Gacha || !Trigger()) return;
    meter_ = meter;
    meter_->SetInterrupt(true);
    collectSignal->RemoveListener(this, &ShardTutorialExecutor::OnCollect);
    Raise(*highlighter, Tutorial()->Dim(), {PopDownObject(*popDownText)})->Then(this, [this] {
        Show(true)->Then(this, [this] {
            highlighter->AddClickListener(this, [this] { OnDimClicked(); });
            popDownText->SetOnClick([self = plat::Ref<ShardTutorialExecutor>(this)] { self->OnDimClicked(); });
        });
    });
}

void ShardTutorialExecutor::OnDimClicked() {
    if (!meter_) return;
    popDownText->SetOnClick({});
    plat::Ref<ITutorialShardMeter> meter = meter_;
    meter_ = nullptr;
    highlighter->Unhighlight()->Then(this, [this, meter] {
        meter->SetInterrupt(false);
        HideAndComplete();
    });
}

}  // namespace Harrowdel
