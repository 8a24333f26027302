/*
 * Measures level, pitch and interval on float samples. Rms and Peak shorten their window to the
 * samples that exist, while PitchHz returns 0 for a window that does not fit, a result to rule out
 * before Cents takes the logarithm of a ratio.
 */
#pragma once

// Measurements on rendered sound for the MIDI tests: level and pitch.

#include <algorithm>
#include <cmath>
#include <vector>

namespace audiomeasure {

inline double Rms(const std::vector<float>& x, size_t from, size_t count) {
    const size_t end = std::min(x.size(), from + count);
    // Without this an empty window would divide by zero, and a start past the end would wrap the
    // unsigned difference.
    if (from >= end) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = from; i < end; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return std::sqrt(sum / static_cast<double>(end - from));
}

inline double Peak(const std::vector<float>& x, size_t from, size_t count) {
    double peak = 0.0;
    for (size_t i = from; i < std::min(x.size(), from + count); ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
    }
    return peak;
}

// The fundamental in Hz of the window, by normalised autocorrelation: the first lag whose correlation comes
// within 10% of the best one between 60 and 1500 Hz, refined by a parabola through its neighbours.
inline double PitchHz(const std::vector<float>& x, size_t from, size_t count, double sampleRate) {
    const size_t minLag = static_cast<size_t>(sampleRate / 1500.0);
    const size_t maxLag = static_cast<size_t>(sampleRate / 60.0);
    // At 44100 Hz the lags run from 29 to 735, so count must exceed 1470.
    if (from + count > x.size() || count <= maxLag * 2) {
        return 0.0;
    }
    const size_t n = count - maxLag;
    std::vector<double> r(maxLag + 2, 0.0);
    for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0.0;
        double energyA = 0.0;
        double energyB = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double a = x[from + i];
            const double b = x[from + i + lag];
            sum += a * b;
            energyA += a * a;
            energyB += b * b;
        }
        // Dividing by both energies makes the result independent of loudness, and the floor keeps
        // silence from giving 0 / 0.
        r[lag] = sum / std::sqrt(std::max(energyA * energyB, 1e-30));
    }
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        best = std::max(best, r[lag]);
    }
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        // A tone correlates almost as well at two or three periods, so taking the first good peak
        // avoids an answer an octave too low.
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            const double a = r[lag - 1];
            const double b = r[lag];
            const double c = r[lag + 1];
            const double denominator = a - 2.0 * b + c;
            // With neighbours 0.8 and 0.9 around a peak of 1.0, the shift is 0.5 * -0.1 / -0.3,
            // about 0.17 of a lag towards the higher one.
            const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
            return sampleRate / (static_cast<double>(lag) + shift);
        }
    }
    return 0.0;
}

inline double Cents(double fromHz, double toHz) {
    return 1200.0 * std::log2(toHz / fromHz);
}

}  // namespace audiomeasure
