#pragma once
// The one sound player of the gameplay scene: the background music on its own source and a fixed
// set of named effects played as one-shots. Callers ask for a sound by its play operation and
// never pass a clip, a source or a volume.
//
// Obeys two settings of the preference store, read at each use:
//   "music" (0 = off)  read when the music is started;
//   "sfx"   (0 = off)  read at every effect request.
//
// start: sets each effect source's volume (SetAudioSourcesVol), then starts the music. Relies on
//        the first-run preference values written at wake-up and on every source and clip set.
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace garmora {

// One effect: the source it plays on (several effects may share one), its clip, and the volume
// its source is given at start.
struct SoundEffect {
    eng::Ref<eng::audio::AudioSource> audioSource;
    std::string audioClip;
    float volume = 1;
};

class SoundManager : public eng::Component {
public:
    eng::Ref<eng::audio::AudioSource> musicSource;
    std::string bgMusic;

    SoundEffect btnTapSFX;
    SoundEffect priceSliderSFX;
    SoundEffect pricePlusMinusSFX;  // configured and given its source volume; nothing plays it
    SoundEffect lvlUpSFX;
    SoundEffect boxPickSFX;
    SoundEffect boxOpenSFX;
    SoundEffect boxThrowOnGroundSFX;
    SoundEffect boxThrowInDustbinSFX;
    SoundEffect boxDeliveredSFX;
    SoundEffect emptyBoxSFX;
    SoundEffect furniturePlaceSFX;
    SoundEffect clothesPlaceOnHangerSFX;
    SoundEffect clothesPlaceOnTableSFX;
    SoundEffect glassesPlaceSFX;
    SoundEffect beltPlaceSFX;
    SoundEffect softProductPlaceSFX;
    SoundEffect hardProductPlaceSFX;
    SoundEffect tutorialStepSFX;
    SoundEffect shopOpenSFX;
    SoundEffect customerEnteringInShopSFX;
    SoundEffect customerEnteringCheckoutSFX;
    SoundEffect productSpawnSFX;
    SoundEffect addProdInBagSFX;
    SoundEffect barCodeScanBeepSFX;
    SoundEffect coinDropSFX;
    SoundEffect cashDropSFX;
    SoundEffect cashCollectSFX;
    SoundEffect cardInsertionSFX;
    SoundEffect drawerOpenSFX;
    SoundEffect cardMachineBtnTapSFX;
    SoundEffect receiptSFX;
    SoundEffect extraMoneyDeductionSFx;
    SoundEffect customerCashCollectSFX;
    SoundEffect checkoutCompleteSFX;
    SoundEffect femaleLessCashSFX;
    SoundEffect femaleCorrectCashSFX;
    SoundEffect femaleExtraCashSFX;
    SoundEffect femaleThankYouSFX;
    SoundEffect maleLessCashSFX;
    SoundEffect maleCorrectCashSFX;
    SoundEffect maleExtraCashSFX;
    SoundEffect maleThankYouSFX;

    // The effect fields by name, in declaration order (what the sound table and tests address).
    struct EffectField {
        std::string_view name;
        SoundEffect SoundManager::*field;
    };
    static constexpr std::size_t kEffectCount = 42;
    static const std::array<EffectField, kEffectCount>& Effects();
    // The effect named so, or null.
    SoundEffect* Effect(std::string_view name);

    // Gives each effect's source the effect's volume. Effects sharing a source: the last one in
    // this order decides: declaration order, except that shopOpenSFX and
    // customerEnteringInShopSFX come before tutorialStepSFX.
    void SetAudioSourcesVol();
    // With "music" on, plays bgMusic on the music source from its beginning; else nothing.
    void PlayBGMusic();
    // The settings panel calls these after writing "music".
    void OnMusicTurnedOn();
    void OnMusicTurnedOff();
    // With "sfx" on, plays clip once on source at the source's own volume (volume is not applied);
    // one-shots on one source mix. With "sfx" off nothing is played or kept for later.
    void PlaySound(eng::audio::AudioSource* source, const std::string& clip, float volume);

    void PlayBttnTapSound();
    void PlayPriceSlider();
    void PlayLvlUpSound();
    void PlayBoxPick();
    void PlayBoxOpen();
    void PlayBoxThrowOnGround();
    void PlayBoxThrowInDustbin();
    void PlayBoxDelivered();
    void PlayEmptyBox();
    void PlayFurniturePlace();
    void PlayClothPlaceHanger();
    void PlayClothPlaceTable();
    void PlayGlassesPlace();
    void PlaySoftProductPlaceOnRack();
    void PlayBeltPlace();
    void PlayHardProductPlaceOnRack();
    void PlayShopOpen();
    void PlayCustomerEnteringShop();
    void PlayCustomerEnteringCheckout();
    void PlayTutorialStepComplete();
    void PlayProductSpawn();
    void PlayAddProdInBag();
    void PlayBarcodeBeep();
    void PlayCoinDrop();
    void PlayCashDrop();
    void PlayCashCollect();
    void PlayCardInsertion();
    void PlayDrawerOpen();
    void PlayCardMachineBtnTap();
    void PlayReceipt();
    void PlayExtraMoneyDeduction();
    void PlayCustomerCashCollect();
    void PlayCheckoutComplete();
    void PlayFemaleLessCash();
    void PlayFemaleCorrectCash();
    void PlayFemaleExtraCash();
    void PlayFemaleThankYou();
    void PlayMaleLessCash();
    void PlayMaleCorrectCash();
    void PlayMaleExtraCash();
    void PlayMaleThankYou();

protected:
    void Start() override;

private:
    void Play(const SoundEffect& effect);
    std::set<std::string> warnedUnset_;  // effects reported once for a missing source or clip
};

}  // namespace garmora
