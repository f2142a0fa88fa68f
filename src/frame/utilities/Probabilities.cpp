/*
 * Turns weights into shares of their sum and draws an index in proportion to them.
 * GenerateFullGroup scales the weights first where needed, then CalculateFullGroup adds up shares
 * until they reach a random number.
 */
#include "frame/utilities/Probabilities.h"

#include "frame/utilities/Vector3Extensions.h"
#include "platform/random/Random.h"

std::vector<float> Probabilities::ConvertToProbabilities(const std::vector<int>& coefficients) {
    int sum = 0;
    for (int c : coefficients) sum += c;
    const float total = static_cast<float>(sum);
    std::vector<float> result;
    result.reserve(coefficients.size());
    // The cast avoids integer division: weights 1 and 3 become 0.25 and 0.75.
    for (int c : coefficients) result.push_back(static_cast<float>(c) / total);
    return result;
}

std::vector<float> Probabilities::ConvertToProbabilities(const std::vector<float>& coefficients) {
    float sum = 0.f;
    for (float c : coefficients) sum += c;
    std::vector<float> result;
    result.reserve(coefficients.size());
    for (float c : coefficients) result.push_back(c / sum);
    return result;
}

int Probabilities::CalculateFullGroup(const std::vector<float>& probabilities) {
    const float r = engine::Rng().Value();
    float running = 0.f;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        // With shares 0.2, 0.3 and 0.5, a draw of 0.4 passes 0.2 and stops at 0.5, giving index 1.
        running += probabilities[i];
        if (r <= running) return static_cast<int>(i);
    }
    // An empty list gives -1, so callers must check before indexing.
    return static_cast<int>(probabilities.size()) - 1;
}

int Probabilities::GenerateFullGroup(const std::vector<float>& coefficients) {
    float sum = 0.f;
    for (float c : coefficients) sum += c;
    // Weights that already sum to 1 are used as they are, without a scaled copy.
    if (Vector3Extensions::Approximately(1.f, sum)) return CalculateFullGroup(coefficients);
    return CalculateFullGroup(ConvertToProbabilities(coefficients));
}

int Probabilities::GenerateFullGroup(const std::vector<int>& coefficients) {
    return CalculateFullGroup(ConvertToProbabilities(coefficients));
}
