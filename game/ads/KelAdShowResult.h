#pragma once

#include <memory>
#include <utility>

#include "game/ads/KelAdLoadException.h"

/// What showing an ad came to.
class KelAdShowResult {
public:
    /// A result with every flag false and no exception.
    KelAdShowResult() = default;
    /// Results are kept by their base too.
    virtual ~KelAdShowResult() = default;

    /// Why the ad could not be loaded, or null.
    const std::shared_ptr<const KelAdLoadException>& Exception() const { return exception; }
    /// Sets why the ad could not be loaded.
    void SetException(std::shared_ptr<const KelAdLoadException> value) { exception = std::move(value); }
    /// Whether the showing finished.
    bool IsCompleted() const { return isCompleted; }
    /// Sets whether the showing finished.
    void SetIsCompleted(bool value) { isCompleted = value; }
    /// Whether the showing failed.
    bool IsFailed() const { return isFailed; }
    /// Sets whether the showing failed.
    void SetIsFailed(bool value) { isFailed = value; }
    /// Whether the ad was loaded.
    bool IsLoaded() const { return isLoaded; }
    /// Sets whether the ad was loaded.
    void SetIsLoaded(bool value) { isLoaded = value; }

private:
    std::shared_ptr<const KelAdLoadException> exception;
    bool isCompleted = false;
    bool isFailed = false;
    bool isLoaded = false;
};
