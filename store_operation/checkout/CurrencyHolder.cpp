/*
 * Puts a money object on the counter for each value given as text and takes such objects away
 * again. Giving a value finds its template by name, makes a copy under this holder and lists it in
 * CurrencyOnTable. Removal has two steps: taking back or clearing only hides an object and moves
 * it to Disposable, and DestroyCurrencyObjects later destroys what waits there.
 */
#include "store_operation/checkout/CurrencyHolder.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/ui/MoneyText.h"
#include "store_operation/checkout/CheckoutNumbers.h"

namespace garmora {

std::string CurrencyTemplateName(float value) { return MoneyPlainText(value); }

void CurrencyHolder::Awake() { BuildLookup(); }

// The map keeps pointers into CurrencyPrefabs, so a list of another size is indexed again before
// the next lookup; builtFrom_ holds the size it was indexed at.
void CurrencyHolder::BuildLookup() {
    currencyDictionary_.clear();
    for (const eng::Prefab& t : CurrencyPrefabs) currencyDictionary_[t.name] = &t;  // a later name wins
    builtFrom_ = CurrencyPrefabs.size();
}

const eng::Prefab* CurrencyHolder::TemplateFor(float value) {
    if (builtFrom_ != CurrencyPrefabs.size()) BuildLookup();
    auto it = currencyDictionary_.find(CurrencyTemplateName(value));
    return it == currencyDictionary_.end() ? nullptr : it->second;
}

eng::GameObject* CurrencyHolder::DropPoint() const { return dropPoint ? dropPoint : gameObject(); }

void CurrencyHolder::GiveCurrency(const std::string& CurrencyName) {
    std::string name = CurrencyName;
    // Template names use a point, so with a comma as the till's separator "0,25" is looked up as
    // "0.25".
    const char sep = DecimalSeparator();
    for (char& c : name)
        if (c == sep) c = '.';
    if (builtFrom_ != CurrencyPrefabs.size()) BuildLookup();
    auto it = currencyDictionary_.find(name);
    if (it == currencyDictionary_.end()) {
        if (isDebug) GM_WARN("no money template named '", name, "'");
        return;
    }
    eng::GameObject* money = engine().Instantiate(*it->second, transform());
    money->setName(it->second->name);
    // The copy starts at the holder itself, and the jump below carries it from there to its
    // landing point.
    money->transform()->setLocalPosition(eng::Vec3{0.f});
    money->SetActive(true);
    CurrencyOnTable.emplace_back(money);
    const eng::Vec3 to = GetRandomPositionNearTransform(DropPoint()->transform(), 0.15f);
    eng::tween::Jump(money->transform(), to, 0.3f, 1, 0.4f);
}

void CurrencyHolder::TakeBackCurrency() {
    while (!CurrencyOnTable.empty() && !CurrencyOnTable.back()) CurrencyOnTable.pop_back();
    if (CurrencyOnTable.empty()) return;
    eng::Ref<eng::GameObject> last = CurrencyOnTable.back();
    CurrencyOnTable.pop_back();
    last->SetActive(false);
    Disposable.push_back(last);
}

void CurrencyHolder::ClearAllCurrency() {
    for (auto& money : CurrencyOnTable) {
        if (!money) continue;
        money->SetActive(false);
        Disposable.push_back(money);
    }
    CurrencyOnTable.clear();
}

void CurrencyHolder::DestroyCurrencyObjects() {
    for (auto& money : Disposable)
        if (eng::GameObject* go = money.Get()) engine().Destroy(go);
    Disposable.clear();
}

void CurrencyHolder::ResetCurrencyHolder() {
    ClearAllCurrency();
    DestroyCurrencyObjects();
}

eng::Vec3 CurrencyHolder::GetRandomPositionNearTransform(eng::Transform* target, float radius) {
    eng::Random& rng = engine().random();
    float x = 0, y = 0;
    // Draws again until the point falls inside the unit circle; the corners of the square would
    // otherwise favour the diagonals.
    do {
        x = rng.Range(-1.f, 1.f);
        y = rng.Range(-1.f, 1.f);
    } while (x * x + y * y > 1.f);
    const float len = std::sqrt(x * x + y * y);
    eng::Vec3 dir{0.f};
    // A draw almost at the centre would divide by nearly zero, so it keeps a zero direction and
    // lands on the target itself.
    if (len > 1e-5f) dir = eng::Vec3{x / len, 0.f, y / len};
    const float distance = rng.Range(0.f, radius);
    const eng::Vec3 origin = target ? target->position() : eng::Vec3{0.f};
    return origin + dir * distance;
}

}  // namespace garmora
