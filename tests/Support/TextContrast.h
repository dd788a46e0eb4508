// How well drawn text reads: the contrast ratio of relative luminances
// (1:1 for equal colours, 21:1 for black on white), measured on the pixels
// a widget draws.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QRgb>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>
#include <map>

namespace TandrelTest {

// The least contrast of text against its ground that reads well.
constexpr double kReadableContrast = 4.5;

inline double RelativeLuminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

inline double ContrastRatio(QRgb a, QRgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast ratio between a text field's ground (its commonest colour)
// and the pixel of the text that stands out most from it.
inline double TextContrast(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0.0;
    const QRgb ground
        = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
              ->first;
    double best = 1.0;
    for (const auto& [pixel, count] : counts)
        best = std::max(best, ContrastRatio(pixel, ground));
    return best;
}

// Text drawn over a ground that is no one colour (a picture): the same
// place grabbed with and without the text; the pixel of the text that
// stands out most from the ground at its place.
inline double TextContrast(const QImage& withText, const QImage& ground)
{
    double best = 1.0;
    if (withText.size() != ground.size())
        return 0.0;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x)
            best = std::max(best, ContrastRatio(withText.pixel(x, y), ground.pixel(x, y)));
    return best;
}

// The choice shown in a combo box's field.
inline double ComboFieldContrast(QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const QRect field
        = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    return TextContrast(combo.grab(field).toImage());
}

// An item of a shown list, such as a combo box's popup.
inline double ListItemContrast(QAbstractItemView& list, const QModelIndex& item)
{
    return TextContrast(list.viewport()->grab(list.visualRect(item)).toImage());
}

} // namespace TandrelTest
