/*
 * Pins down the texts and the average that a session shows, using tables of spans with their
 * expected results. Spans are built as whole microseconds or from seconds. The average is checked
 * in two stages, first as a rounded optional number and then as text written through a fake
 * culture, so rounding and the decimal sign fail separately.
 */
#include "core/session_format.hpp"

#include <gtest/gtest.h>

#include "fake_culture.hpp"

namespace pm::core {
namespace {

TimeSpan micros(std::int64_t us) {
    return TimeSpan{us};
}
// Adding 0.5 before the cast rounds to the nearest microsecond, so 3.35 cannot end as 3349999
// through binary error. This holds for zero and up only; the negative span below is built with
// micros instead.
TimeSpan seconds(double s) {
    return TimeSpan{static_cast<std::int64_t>(s * 1e6 + 0.5)};
}

TEST(Stopwatch, ShowsMinutesSecondsAndCutMilliseconds) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    const Case cases[] = {
        {micros(0), "00:00.000"},
        {micros(999), "00:00.000"},
        {micros(59'999'999), "00:59.999"},  // cut, not rounded up to a minute
        {seconds(3.35), "00:03.350"},
        {seconds(125.5), "02:05.500"},
        {seconds(3600 + 120 + 3.456), "02:03.456"},  // hours are not shown
    };
    for (const auto& c : cases) EXPECT_EQ(stopwatchText(c.span), c.text);
    EXPECT_EQ(kStopwatchZero, "00:00.000");
}

TEST(SessionTexts, CountdownCounterAndElapsed) {
    EXPECT_EQ(countdownStart() + countdownStep(3) + countdownStep(2) + countdownStep(1) +
                  countdownGo(),
              "In\n3...2...1...\nGO!");
    EXPECT_EQ(pushupCounterText(0), "0 Pushups");
    EXPECT_EQ(pushupCounterText(12), "12 Pushups");
    EXPECT_EQ(elapsedText(seconds(125)), "Time Elapsed:\n2 minutes\n5 seconds");
    // Whole hours drop out and the fraction is cut: 3607.9 seconds leaves 0 minutes and 7 seconds,
    // not 8.
    EXPECT_EQ(elapsedText(seconds(3600 + 7.9)), "Time Elapsed:\n0 minutes\n7 seconds");
}

TEST(Average, RoundsToTwoPlacesWithHalvesToEven) {
    struct Case {
        TimeSpan span;
        double count;
        float average;
    };
    // Eighths are exact in binary, so these are true ties: 17 / 8 = 2.125 goes down to 2.12, while
    // 19 / 8 = 2.375 goes up to 2.38.
    const Case cases[] = {
        {seconds(125), 50, 2.5f}, {seconds(17), 8, 2.12f},  // 2.125: the even neighbour, not 2.13
        {seconds(19), 8, 2.38f},                            // 2.375
        {seconds(5), 8, 0.62f},                             // 0.625
        {seconds(10), 3, 3.33f},  {seconds(3.35), 1, 3.35f},
        {seconds(1), 9999, 0.0f},  // tiny but positive: shown as it rounds
    };
    for (const auto& c : cases) {
        const auto average = averagePerPushup(c.span, c.count);
        ASSERT_TRUE(average.has_value()) << c.count;
        EXPECT_FLOAT_EQ(*average, c.average) << c.span.micros << " / " << c.count;
    }
}

// The quotients here are infinity, -5, not-a-number and -2.5. The sign is judged before rounding,
// since 1 / 9999 above still gives a value although it rounds to 0.
TEST(Average, IsNothingWhenNotAFinitePositiveNumber) {
    EXPECT_FALSE(averagePerPushup(seconds(10), 0).has_value());
    EXPECT_FALSE(averagePerPushup(seconds(10), -2).has_value());
    EXPECT_FALSE(averagePerPushup(seconds(0), 0).has_value());
    EXPECT_FALSE(averagePerPushup(micros(-5'000'000), 2).has_value());
}

TEST(Average, IsWrittenInTheCulturesGeneralFormat) {
    EXPECT_EQ(averageText(2.5f, testing::FakeCulture()), "Average Time Per Pushup:\n2.5 seconds");
    EXPECT_EQ(averageText(2.12f, testing::FakeCulture(',')),
              "Average Time Per Pushup:\n2,12 seconds");
}

TEST(CountField, ZeroSpellingsAndTextBounds) {
    for (const char* zero : {"0", "00", "000", "0000"}) EXPECT_TRUE(isZeroCountText(zero));
    // One to four zeros count as zero; a fifth zero, a leading space or an empty text does not.
    for (const char* other : {"", "00000", "01", "1", " 0"}) EXPECT_FALSE(isZeroCountText(other));
    EXPECT_EQ(kCountFieldMax, "9999");
    EXPECT_EQ(kCountFieldMin, "1");
}

}  // namespace
}  // namespace pm::core
