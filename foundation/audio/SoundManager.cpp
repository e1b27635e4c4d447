/*
 * Plays the background music and the named one-shot effects, subject to the two sound preferences.
 * At start each effect's volume is copied to its source and the music begins; from then on a play
 * operation passes its effect field through Play to PlaySound, which checks the setting and plays
 * the clip. Because loudness lives on the source and not in the request, SetAudioSourcesVol has to
 * run before effects sound at their configured level. Effects() is the name-to-field table through
 * which the fields are also filled from data.
 */
#include "foundation/audio/SoundManager.h"

#include "engine/core/Log.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {
namespace {

// The preference is a number, and any value other than 0 counts as on. It is read afresh on each
// call, so a change needs no notice to this class.
bool MusicOn() { return PrefsManager::isMusicOn() != 0; }
bool SfxOn() { return PrefsManager::isSfxOn() != 0; }

}  // namespace

// Pairs each effect's name with a pointer to its member, so one table serves all instances. The
// names are the keys the sound table must use, so renaming one here also changes the data format.
// The array is built on the first call and lasts for the whole run. When adding an effect, raise
// kEffectCount and add an entry: too many entries fail to compile, but too few compile and leave a
// null member pointer at the end.
const std::array<SoundManager::EffectField, SoundManager::kEffectCount>& SoundManager::Effects() {
    static const std::array<EffectField, kEffectCount> fields{{
        {"btnTapSFX", &SoundManager::btnTapSFX},
        {"priceSliderSFX", &SoundManager::priceSliderSFX},
        {"pricePlusMinusSFX", &SoundManager::pricePlusMinusSFX},
        {"lvlUpSFX", &SoundManager::lvlUpSFX},
        {"boxPickSFX", &SoundManager::boxPickSFX},
        {"boxOpenSFX", &SoundManager::boxOpenSFX},
        {"boxThrowOnGroundSFX", &SoundManager::boxThrowOnGroundSFX},
        {"boxThrowInDustbinSFX", &SoundManager::boxThrowInDustbinSFX},
        {"boxDeliveredSFX", &SoundManager::boxDeliveredSFX},
        {"emptyBoxSFX", &SoundManager::emptyBoxSFX},
        {"furniturePlaceSFX", &SoundManager::furniturePlaceSFX},
        {"clothesPlaceOnHangerSFX", &SoundManager::clothesPlaceOnHangerSFX},
        {"clothesPlaceOnTableSFX", &SoundManager::clothesPlaceOnTableSFX},
        {"glassesPlaceSFX", &SoundManager::glassesPlaceSFX},
        {"beltPlaceSFX", &SoundManager::beltPlaceSFX},
        {"softProductPlaceSFX", &SoundManager::softProductPlaceSFX},
        {"hardProductPlaceSFX", &SoundManager::hardProductPlaceSFX},
        {"tutorialStepSFX", &SoundManager::tutorialStepSFX},
        {"shopOpenSFX", &SoundManager::shopOpenSFX},
        {"customerEnteringInShopSFX", &SoundManager::customerEnteringInShopSFX},
        {"customerEnteringCheckoutSFX", &SoundManager::customerEnteringCheckoutSFX},
        {"productSpawnSFX", &SoundManager::productSpawnSFX},
        {"addProdInBagSFX", &SoundManager::addProdInBagSFX},
        {"barCodeScanBeepSFX", &SoundManager::barCodeScanBeepSFX},
        {"coinDropSFX", &SoundManager::coinDropSFX},
        {"cashDropSFX", &SoundManager::cashDropSFX},
        {"cashCollectSFX", &SoundManager::cashCollectSFX},
        {"cardInsertionSFX", &SoundManager::cardInsertionSFX},
        {"drawerOpenSFX", &SoundManager::drawerOpenSFX},
        {"cardMachineBtnTapSFX", &SoundManager::cardMachineBtnTapSFX},
        {"receiptSFX", &SoundManager::receiptSFX},
        {"extraMoneyDeductionSFx", &SoundManager::extraMoneyDeductionSFx},
        {"customerCashCollectSFX", &SoundManager::customerCashCollectSFX},
        {"checkoutCompleteSFX", &SoundManager::checkoutCompleteSFX},
        {"femaleLessCashSFX", &SoundManager::femaleLessCashSFX},
        {"femaleCorrectCashSFX", &SoundManager::femaleCorrectCashSFX},
        {"femaleExtraCashSFX", &SoundManager::femaleExtraCashSFX},
        {"femaleThankYouSFX", &SoundManager::femaleThankYouSFX},
        {"maleLessCashSFX", &SoundManager::maleLessCashSFX},
        {"maleCorrectCashSFX", &SoundManager::maleCorrectCashSFX},
        {"maleExtraCashSFX", &SoundManager::maleExtraCashSFX},
        {"maleThankYouSFX", &SoundManager::maleThankYouSFX},
    }};
    return fields;
}

// Compares names exactly, including case, one by one. The pointer leads into this component, so it
// must not be kept longer than the component lives.
SoundEffect* SoundManager::Effect(std::string_view name) {
    for (const auto& e : Effects())
        if (e.name == name) return &(this->*e.field);
    return nullptr;
}

// Volumes come first so that they are in place before anything is played from here.
void SoundManager::Start() {
    SetAudioSourcesVol();
    PlayBGMusic();
}

// Writes the volumes in a fixed order, because a later write to a shared source replaces an
// earlier one. If shopOpenSFX has volume 0.4 and tutorialStepSFX 0.8 on the same source, the
// source ends at 0.8, and both effects then play at that level. Plain declaration order would
// leave it at 0.4, so do not swap this list for Effects().
void SoundManager::SetAudioSourcesVol() {
    static constexpr SoundEffect SoundManager::*kOrder[] = {
        &SoundManager::btnTapSFX,
        &SoundManager::priceSliderSFX,
        &SoundManager::pricePlusMinusSFX,
        &SoundManager::lvlUpSFX,
        &SoundManager::boxPickSFX,
        &SoundManager::boxOpenSFX,
        &SoundManager::boxThrowOnGroundSFX,
        &SoundManager::boxThrowInDustbinSFX,
        &SoundManager::boxDeliveredSFX,
        &SoundManager::emptyBoxSFX,
        &SoundManager::furniturePlaceSFX,
        &SoundManager::clothesPlaceOnHangerSFX,
        &SoundManager::clothesPlaceOnTableSFX,
        &SoundManager::glassesPlaceSFX,
        &SoundManager::beltPlaceSFX,
        &SoundManager::softProductPlaceSFX,
        &SoundManager::hardProductPlaceSFX,
        &SoundManager::shopOpenSFX,
        &SoundManager::customerEnteringInShopSFX,
        &SoundManager::tutorialStepSFX,
        &SoundManager::customerEnteringCheckoutSFX,
        &SoundManager::productSpawnSFX,
        &SoundManager::addProdInBagSFX,
        &SoundManager::barCodeScanBeepSFX,
        &SoundManager::coinDropSFX,
        &SoundManager::cashDropSFX,
        &SoundManager::cashCollectSFX,
        &SoundManager::cardInsertionSFX,
        &SoundManager::drawerOpenSFX,
        &SoundManager::cardMachineBtnTapSFX,
        &SoundManager::receiptSFX,
        &SoundManager::extraMoneyDeductionSFx,
        &SoundManager::customerCashCollectSFX,
        &SoundManager::checkoutCompleteSFX,
        &SoundManager::femaleLessCashSFX,
        &SoundManager::femaleCorrectCashSFX,
        &SoundManager::femaleExtraCashSFX,
        &SoundManager::femaleThankYouSFX,
        &SoundManager::maleLessCashSFX,
        &SoundManager::maleCorrectCashSFX,
        &SoundManager::maleExtraCashSFX,
        &SoundManager::maleThankYouSFX,
    };
    // The array takes its size from its entries, so an effect left out stops the build. Only the
    // count is checked: one effect listed twice in place of another would pass.
    static_assert(std::size(kOrder) == kEffectCount);
    for (auto field : kOrder) {
        const SoundEffect& e = this->*field;
        // An effect without a source is skipped quietly here; PlaySound reports it when it is
        // first requested.
        if (auto* source = e.audioSource.Get()) source->setVolume(e.volume);
    }
}

// The setting is checked before anything else, so with music off the source keeps its clip and
// state and no warning is logged.
void SoundManager::PlayBGMusic() {
    if (!MusicOn()) return;
    auto* source = musicSource.Get();
    if (!source) {
        GM_WARN("sound: no music source; the music is not played");
        return;
    }
    // The clip has to be set before Play, which takes no clip of its own.
    source->clip = bgMusic;
    source->Play();
}

// PlayBGMusic reads the setting again, so "music" must already be written as on when this is
// called, or nothing starts.
void SoundManager::OnMusicTurnedOn() { PlayBGMusic(); }

// Stops the source without looking at the setting, so it works whichever value is stored.
void SoundManager::OnMusicTurnedOff() {
    if (auto* source = musicSource.Get()) source->Stop();
}

// The setting is tested before the arguments, so a missing source or clip goes unreported while
// effects are off.
void SoundManager::PlaySound(eng::audio::AudioSource* source, const std::string& clip, float /*volume*/) {
    if (!SfxOn()) return;
    if (!source || clip.empty()) {
        // insert returns true in second only for a clip name not seen before, which keeps a
        // frequently requested effect from filling the log. The key is the clip name and not the
        // effect, so all effects with an empty clip share a single warning.
        if (warnedUnset_.insert(clip).second) {
            if (clip.empty())
                GM_WARN("sound: an effect has no clip; nothing is played");
            else
                GM_WARN("sound: clip '", clip, "' has no source to play on; nothing is played");
        }
        return;
    }
    // The 1 leaves the loudness to the source's own volume, set at start from the effect.
    source->PlayOneShot(clip, 1.f);
}

// Turns the stored reference into a plain pointer, which may be null; PlaySound handles that case.
void SoundManager::Play(const SoundEffect& effect) {
    PlaySound(effect.audioSource.Get(), effect.audioClip, effect.volume);
}

// Each operation below is bound to one field, so callers depend on neither the field names nor the
// clips. Some names differ from their field, as with PlaySoftProductPlaceOnRack and
// softProductPlaceSFX, so check the body when tracing a sound.
void SoundManager::PlayBttnTapSound() { Play(btnTapSFX); }
void SoundManager::PlayPriceSlider() { Play(priceSliderSFX); }
void SoundManager::PlayLvlUpSound() { Play(lvlUpSFX); }
void SoundManager::PlayBoxPick() { Play(boxPickSFX); }
void SoundManager::PlayBoxOpen() { Play(boxOpenSFX); }
void SoundManager::PlayBoxThrowOnGround() { Play(boxThrowOnGroundSFX); }
void SoundManager::PlayBoxThrowInDustbin() { Play(boxThrowInDustbinSFX); }
void SoundManager::PlayBoxDelivered() { Play(boxDeliveredSFX); }
void SoundManager::PlayEmptyBox() { Play(emptyBoxSFX); }
void SoundManager::PlayFurniturePlace() { Play(furniturePlaceSFX); }
void SoundManager::PlayClothPlaceHanger() { Play(clothesPlaceOnHangerSFX); }
void SoundManager::PlayClothPlaceTable() { Play(clothesPlaceOnTableSFX); }
void SoundManager::PlayGlassesPlace() { Play(glassesPlaceSFX); }
void SoundManager::PlaySoftProductPlaceOnRack() { Play(softProductPlaceSFX); }
void SoundManager::PlayBeltPlace() { Play(beltPlaceSFX); }
void SoundManager::PlayHardProductPlaceOnRack() { Play(hardProductPlaceSFX); }
void SoundManager::PlayShopOpen() { Play(shopOpenSFX); }
void SoundManager::PlayCustomerEnteringShop() { Play(customerEnteringInShopSFX); }
void SoundManager::PlayCustomerEnteringCheckout() { Play(customerEnteringCheckoutSFX); }
void SoundManager::PlayTutorialStepComplete() { Play(tutorialStepSFX); }
void SoundManager::PlayProductSpawn() { Play(productSpawnSFX); }
void SoundManager::PlayAddProdInBag() { Play(addProdInBagSFX); }
void SoundManager::PlayBarcodeBeep() { Play(barCodeScanBeepSFX); }
void SoundManager::PlayCoinDrop() { Play(coinDropSFX); }
void SoundManager::PlayCashDrop() { Play(cashDropSFX); }
void SoundManager::PlayCashCollect() { Play(cashCollectSFX); }
void SoundManager::PlayCardInsertion() { Play(cardInsertionSFX); }
void SoundManager::PlayDrawerOpen() { Play(drawerOpenSFX); }
void SoundManager::PlayCardMachineBtnTap() { Play(cardMachineBtnTapSFX); }
void SoundManager::PlayReceipt() { Play(receiptSFX); }
void SoundManager::PlayExtraMoneyDeduction() { Play(extraMoneyDeductionSFx); }
void SoundManager::PlayCustomerCashCollect() { Play(customerCashCollectSFX); }
void SoundManager::PlayCheckoutComplete() { Play(checkoutCompleteSFX); }
// The caller picks the voice and the outcome by choosing the method; nothing about the customer is
// stored here.
void SoundManager::PlayFemaleLessCash() { Play(femaleLessCashSFX); }
void SoundManager::PlayFemaleCorrectCash() { Play(femaleCorrectCashSFX); }
void SoundManager::PlayFemaleExtraCash() { Play(femaleExtraCashSFX); }
void SoundManager::PlayFemaleThankYou() { Play(femaleThankYouSFX); }
void SoundManager::PlayMaleLessCash() { Play(maleLessCashSFX); }
void SoundManager::PlayMaleCorrectCash() { Play(maleCorrectCashSFX); }
void SoundManager::PlayMaleExtraCash() { Play(maleExtraCashSFX); }
void SoundManager::PlayMaleThankYou() { Play(maleThankYouSFX); }

}  // namespace garmora
