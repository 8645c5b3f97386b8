// Traffic sounds: every kind's engine is a seamless one-second loop; the three-wheeler's two-stroke
// fires fast and sounds bright where the lorry's diesel fires slowly and sounds dark; the engine
// is heard louder near and not at all beyond hearing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driving/TrafficSound.h"
#include "scenes/driving/SoundLibrary.h"

namespace {

using Id = TrafficKind::Id;

const std::vector<float>& samplesOf(Id kind) { return *scenes::trafficEngine(kind)->samples(); }

// Share of sign changes per sample: a rough brightness.
double crossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return double(n) / double(s.size());
}

// The firing period (in samples, between 4 ms and 50 ms): the shortest lag at which the sound is
// nearly as like itself as it gets (its multiples are just as like).
std::size_t firingPeriod(const std::vector<float>& s) {
    std::vector<double> score(2205, 0.0);
    double best = 0.0;
    for (std::size_t lag = 176; lag < score.size(); ++lag) {
        for (std::size_t i = 0; i + lag < 20000; ++i) score[lag] += double(s[i]) * double(s[i + lag]);
        best = std::max(best, score[lag]);
    }
    for (std::size_t lag = 177; lag + 1 < score.size(); ++lag)
        if (score[lag] >= 0.85 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1]) return lag;
    return 0;
}

TEST(TrafficSound, EveryEngineIsASeamlessLoopOfOneSecond) {
    for (const TrafficKind& kind : TrafficKind::all()) {
        SCOPED_TRACE(std::string(kind.name));
        const auto& s = samplesOf(kind.id);
        ASSERT_EQ(s.size(), std::size_t(scenes::kSoundRate));
        float peak = 0.0f, step = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(s[i]));
            step = std::max(step, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 0.3f);
        // Round the loop's seam the wave moves no more than it does anywhere else.
        EXPECT_LE(std::abs(s.front() - s.back()), step + 1e-6f);
    }
}

TEST(TrafficSound, TheTwoStrokeAndTheDieselAreToldApart) {
    const auto& twoStroke = samplesOf(Id::ThreeWheeler);
    const auto& diesel = samplesOf(Id::Lorry);
    EXPECT_GT(crossings(twoStroke), 2.0 * crossings(diesel));
    // The three-wheeler fires about 92 times a second, the lorry 27 (or a multiple of its period).
    EXPECT_NEAR(double(scenes::kSoundRate) / double(firingPeriod(twoStroke)), 92.0, 6.0);
    const double dieselRate = double(scenes::kSoundRate) / double(firingPeriod(diesel));
    EXPECT_LT(dieselRate, 60.0);
}

TEST(TrafficSound, TheEngineIsHeardByDistance) {
    const float near = TrafficSound::volumeAt(5.0f, 0.6f, 8.0f, 160.0f);
    const float mid = TrafficSound::volumeAt(40.0f, 0.6f, 8.0f, 160.0f);
    const float far = TrafficSound::volumeAt(130.0f, 0.6f, 8.0f, 160.0f);
    EXPECT_FLOAT_EQ(near, 0.6f);
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_GT(far, 0.0f);
    EXPECT_EQ(TrafficSound::volumeAt(170.0f, 0.6f, 8.0f, 160.0f), 0.0f);
}

}  // namespace
