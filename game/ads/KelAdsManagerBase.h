#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/ads/IKelAdsManager.h"
#include "game/ads/KelAdUnitIds.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/foundation/KelTemplateType.h"

/// The common part of an ads manager: finds the platform's ad-unit identifiers among the resources, and on a
/// platform without ads hands out the stand-by manager instead.
///
/// AdUnitIds() returns the identifiers set in the editor, else loads
/// `<AdUnitIdsDirectory()>Kel<platform>[Test]AdUnitIds` ("Monetization/Ads/AdUnitIds/KelAndroidAdUnitIds" with the
/// defaults); a failed load logs an error and is tried again on the next read. A directory that would leave the
/// resources folder (an absolute path or a ".." step) is refused with an error. A derived manager registers
/// `adUnitIds` as its reflected field (templates have no registration of their own).
template <class T>
class KelAdsManagerBase : public KelGlobalSingletonBase<T>, public IKelAdsManager {
public:
    /// The engine base of this class, for the type registry.
    using Base = KelGlobalSingletonBase<T>;

    /// The platform name this build looks its identifier asset up under.
    static constexpr std::string_view kBuildPlatformName = "Android";

    /// The registered type of this template instance.
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = KelBuildTemplateType<KelAdsManagerBase>(&Base::StaticType(), true);
        return info;
    }
    /// The registered type of this object.
    const engine::TypeInfo& Type() const override { return StaticType(); }

    /// True: the game is built for a phone platform with an ad network.
    bool IsSupportedPlatform() const override { return true; }
    /// False: live identifiers, not test ones.
    bool IsTestAdsEnabled() const override { return false; }
    /// The identifiers set, else those loaded from the resources; null (with an error) when none are found.
    KelAdUnitIds* AdUnitIds() override;
    /// Sets the identifiers.
    void SetAdUnitIds(KelAdUnitIds* value) override { adUnitIds = value; }
    /// The resource folder of the identifier assets ("Monetization/Ads/AdUnitIds/" unless changed).
    const std::string& AdUnitIdsDirectory() const override { return adUnitIdsDirectory; }
    /// Sets the resource folder of the identifier assets (with a trailing slash).
    void SetAdUnitIdsDirectory(std::string value) override { adUnitIdsDirectory = std::move(value); }
    /// On a platform without ads, takes the stand-by manager and counts as initialised (with a warning); on a
    /// supported platform a concrete manager does its own set-up in its override.
    void Initialize() override;

    /// The name of the platform the game is running on.
    static std::string_view RunningPlatformName() {
#if defined(__ANDROID__)
        return "Android";
#elif defined(__APPLE__)
        return "macOS";
#elif defined(_WIN32)
        return "Windows";
#else
        return "Linux";
#endif
    }

protected:
    /// Made when the component is added; its settings come from the scene file.
    KelAdsManagerBase() = default;

    /// The stand-by manager, set on platforms without ads; null otherwise.
    virtual IKelAdsManager* FakeAdsManager() const {
        return fakeAdsManager.Get();
    }
    /// Sets the stand-by manager.
    virtual void SetFakeAdsManager(IKelAdsManager* value) {
        fakeAdsManager = value;
    }

    /// The identifiers set in the editor (a resource path in files), or loaded on first read.
    engine::Ref<KelAdUnitIds> adUnitIds;

private:
    static bool StaysInResources(std::string_view directory);

    std::string adUnitIdsDirectory = "Monetization/Ads/AdUnitIds/";
    engine::Ref<IKelAdsManager> fakeAdsManager;
};

template <class T>
KelAdUnitIds* KelAdsManagerBase<T>::AdUnitIds() {
    if (KelAdUnitIds* set = adUnitIds.Get())
        return set;
    if (!IsSupportedPlatform())
        return nullptr;
    const std::string& directory = AdUnitIdsDirectory();
    if (!StaysInResources(directory)) {
        engine::Log::Error(
            "The ad-unit identifier folder '" + directory + "' leaves the resources folder; it is not read.", this);
        return nullptr;
    }
    const std::string_view platform = kBuildPlatformName;
    if (!platform.empty()) {
        const std::string path =
            directory + "Kel" + std::string(platform) + (IsTestAdsEnabled() ? "Test" : "") + "AdUnitIds";
        adUnitIds = engine::Resources::Load<KelAdUnitIds>(path);
    }
    if (KelAdUnitIds* loaded = adUnitIds.Get())
        return loaded;
    engine::Log::Error("Could not find any 'KelAdUnitIds' file under '" + directory + "' path", this);
    return nullptr;
}

template <class T>
bool KelAdsManagerBase<T>::StaysInResources(std::string_view directory) {
    if (!directory.empty() && (directory.front() == '/' || directory.front() == '\\'))
        return false;
    std::size_t start = 0;
    while (start <= directory.size()) {
        std::size_t end = directory.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = directory.size();
        if (directory.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The stand-by manager is itself a KelAdsManagerBase, so Initialize() is defined after it (see the end of that
// header), which every user of this base includes through here.
#include "game/ads/KelFakeAdsManager.h"
