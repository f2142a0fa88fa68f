// The test advertisement service (frame/ads/AdService.h) for the length of
// a scope, the default one given back when it goes, however the test ends.
//
//   testsupport::TestAds ads;   // declared before the scene whose controls it shows
#pragma once

#include <memory>

#include "frame/ads/AdService.h"

namespace testsupport {

class TestAds {
public:
    TestAds() { Ads::Install(std::make_unique<TestAdService>()); }
    ~TestAds() { Ads::Install(nullptr); }
    TestAds(const TestAds&) = delete;
    TestAds& operator=(const TestAds&) = delete;
    TestAdService& Service() const { return static_cast<TestAdService&>(Ads::Service()); }
};

}  // namespace testsupport
