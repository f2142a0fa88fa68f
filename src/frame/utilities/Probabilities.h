// Weighted draws. Every draw takes one number from engine::Rng().
#pragma once

#include <vector>

class Probabilities {
public:
    static std::vector<float> ConvertToProbabilities(const std::vector<int>& coefficients);
    static std::vector<float> ConvertToProbabilities(const std::vector<float>& coefficients);
    // Index of the first element whose running sum reaches a uniform draw in
    // [0, 1]; the last index when float error leaves the total just short.
    static int CalculateFullGroup(const std::vector<float>& probabilities);
    static int GenerateFullGroup(const std::vector<float>& coefficients);
    static int GenerateFullGroup(const std::vector<int>& coefficients);
};
