#pragma once
#include "game/shooting/BaseShootHandler.h"
#include "game/shooting/ToothProps.h"

namespace Varnik {

class ToothCollectorService;

// Cleans the tooth by the bullet's damage; the hit that clears it collects it. Hits on a tooth
// that was already clear (rising away) clean and pay nothing.
template <class T>
class ToothShootHandlerBase : public BaseShootHandler<T> {
public:
    explicit ToothShootHandlerBase(ToothCollectorService& collector) : _collector(collector) {}

protected:
    void Handle(const ToothPasteBullet::HitData& hitData, T& shootable) override;

    ToothCollectorService& _collector;
};

class ToothShootHandler : public ToothShootHandlerBase<ToothProps> {
public:
    using ToothShootHandlerBase::ToothShootHandlerBase;
};

class FinalToothShootHandler : public ToothShootHandlerBase<FinalToothProps> {
public:
    using ToothShootHandlerBase::ToothShootHandlerBase;
};

}  // namespace Varnik
