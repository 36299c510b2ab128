#pragma once

// Synthetic photos of a part for the colour reading's tests and its benchmark: a part on white
// paper with one mark, photographed under a given light by a camera that balances its white
// only in part, and then spoilt in one way.

#include "core/colourcode.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace makimakin::scenes {

enum class Light { A, D65, F11, Led4000 };
enum class Body { DrawingGrey, LightBlue, Beige, Green };
enum class Spoil { None, Blur, Noise, Jpeg70, Darker, Brighter, Highlight };

inline constexpr std::array Lights{ Light::A, Light::D65, Light::F11, Light::Led4000 };
inline constexpr std::array Bodies{ Body::DrawingGrey, Body::LightBlue, Body::Beige, Body::Green };
inline constexpr std::array Spoils{ Spoil::None,   Spoil::Blur,     Spoil::Noise,
                                    Spoil::Jpeg70, Spoil::Darker,   Spoil::Brighter,
                                    Spoil::Highlight };

std::string_view NameOf(Light light);
std::string_view NameOf(Body body);
std::string_view NameOf(Spoil spoil);

struct Scene
{
    BandColour colour;
    Body body;
    Light light;
    Spoil spoil;
};

struct Photo
{
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
    double markX; // the mark's centre, where a user taps
    double markY;
};

Photo Render(const Scene &scene);

} // namespace makimakin::scenes
