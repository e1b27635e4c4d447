#pragma once
// The money spot on the counter: one bill or coin object lands near dropPoint for every change
// value given, the last goes back on Undo, and the counter is cleared when a checkout ends.
//
//   Awake  builds the lookup from the templates' names ("0.25": the value with a point); a
//          template list changed later is looked up afresh.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class CurrencyHolder : public eng::Component {
public:
    bool isDebug = false;
    std::vector<eng::Prefab> CurrencyPrefabs;  // scene: one template per denomination, named by value
    eng::GameObject* dropPoint = nullptr;            // this object when empty
    std::vector<eng::Ref<eng::GameObject>> CurrencyOnTable;
    std::vector<eng::Ref<eng::GameObject>> Disposable;

    // Drops the money object named by the value text (written with the till's separator).
    void GiveCurrency(const std::string& CurrencyName);
    void TakeBackCurrency();
    void ClearAllCurrency();
    void DestroyCurrencyObjects();
    void ResetCurrencyHolder();
    // A point of the horizontal disc of the radius around the target.
    eng::Vec3 GetRandomPositionNearTransform(eng::Transform* target, float radius);
    // The template for a denomination value, or none.
    const eng::Prefab* TemplateFor(float value);
    eng::GameObject* DropPoint() const;

protected:
    void Awake() override;

private:
    void BuildLookup();
    std::map<std::string, const eng::Prefab*> currencyDictionary_;
    std::size_t builtFrom_ = 0;
};

// The name a denomination's money template carries: its value written with a point ("0.25").
std::string CurrencyTemplateName(float value);

}  // namespace garmora
