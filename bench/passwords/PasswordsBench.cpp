// Times the password generator the way the options window and the add dialog
// use it, and the seed mixing it runs first. Each figure is printed next to a
// reference measured in the same run:
//  - the seed mixing against the one SHA-1 digest text it starts from;
//  - 100,000 passwords from the cryptographic source against the same drawing
//    from a plain Mersenne twister (what the cryptographic source costs);
//  - one full generation (seed mixing + stir + drawing) against the 1 ms
//    that typing in the options window can afford.
#include "store/Clock.h"
#include "config/ConfigRecord.h"
#include "store/Cp1252.h"
#include "crypto/Digest.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/RandomSource.h"

#include <QCoreApplication>
#include <QLocale>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

using Seconds = std::chrono::duration<double>;

template<typename F>
double secondsFor(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - start).count();
}

// Best of several runs: the machine is shared, the minimum is the figure that
// says what the code costs.
template<typename F>
double bestOf(int runs, F&& f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, secondsFor(f));
    return best;
}

class MersenneSource : public RandomSource
{
public:
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    void stir(const QByteArray& value) override { m_engine.seed(std::hash<std::string>()(value.toStdString())); }

private:
    std::mt19937_64 m_engine{12345};
};

volatile qsizetype sink = 0;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const Clock clock;
    const QString seedText = generatorSeedText(clock.now());

    // Seed mixing.
    const int seedRuns = 2000;
    const double digestTime = bestOf(5, [&] {
        for (int i = 0; i < seedRuns; ++i)
            sink += Digest::textOf(Cp1252::encode(seedText)).size();
    }) / seedRuns;
    const double seedTime = bestOf(5, [&] {
        for (int i = 0; i < seedRuns; ++i)
            sink += SUB_RANDOM_SEED(seedText).size();
    }) / seedRuns;
    std::printf("SUB_RANDOM_SEED:               %8.1f us per call   (%.0f x one SHA-1 digest text, %.2f us)\n",
                seedTime * 1e6, seedTime / digestTime, digestTime * 1e6);

    // 100,000 passwords of length 25 with specials.
    GeneratorOptions options;
    options.length = 25;
    options.special = true;
    const int count = 100000;
    CryptoRandom crypto;
    MersenneSource mersenne;
    const double cryptoTime = bestOf(3, [&] {
        for (int i = 0; i < count; ++i)
            sink += generatePassword(options, crypto).size();
    });
    const double mersenneTime = bestOf(3, [&] {
        for (int i = 0; i < count; ++i)
            sink += generatePassword(options, mersenne).size();
    });
    std::printf("100,000 passwords (25, specials): %6.3f s             (%.2f x the same drawing from mt19937_64, %.3f s)\n",
                cryptoTime, cryptoTime / mersenneTime, mersenneTime);

    // One call as the options window makes it: seed from the clock, stir, draw.
    CONFIG_RECORD config;
    SUB_SET_CONFIG(config);
    config.GEN_LENGTH = 25;
    config.GEN_SPECIAL = 1;
    const int calls = 2000;
    const double callTime = bestOf(5, [&] {
        for (int i = 0; i < calls; ++i)
            sink += SUB_GEN_PASSWORD(config, crypto, clock).size();
    }) / calls;
    std::printf("SUB_GEN_PASSWORD (one call):   %8.1f us per call   (%.3f of the 1 ms budget)\n",
                callTime * 1e6, callTime / 1e-3);
    return 0;
}
