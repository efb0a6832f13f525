// The damage dealt to the titan during one fight, as the titan's mediator reports each hit; the fight's end dialog
// posts its total to the guild.
#pragma once

namespace Harrowdel {

class ITitanRecorder {
  public:
    virtual ~ITitanRecorder() = default;
    virtual int SwordHits() const = 0;
    virtual int SwordDamage() const = 0;
    // A critical skill hit counts half here and half as critical damage.
    virtual int SkillDamage() const = 0;
    virtual int CritDamage() const = 0;
    virtual int SkillTotalDamage() const = 0;
    virtual int TotalDamage() const = 0;
    virtual void AddDamage(int damage, bool skill, bool crit) = 0;
};

}  // namespace Harrowdel
