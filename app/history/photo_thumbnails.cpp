#include "app/history/photo_thumbnails.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "core/file_io.hpp"

namespace pm::app {

platform::Texture shrunkToFit(const platform::Texture& source, int maxWidth, int maxHeight) {
    const int sw = source.width;
    const int sh = source.height;
    if (sw <= 0 || sh <= 0 || maxWidth <= 0 || maxHeight <= 0 ||
        (sw <= maxWidth && sh <= maxHeight)) {
        platform::Texture copy = source;
        copy.version = 0;
        return copy;
    }
    const double k = std::min(static_cast<double>(maxWidth) / sw, static_cast<double>(maxHeight) / sh);
    const int dw = std::max(1, static_cast<int>(std::lround(sw * k)));
    const int dh = std::max(1, static_cast<int>(std::lround(sh * k)));
    platform::Texture out(dw, dh);
    const auto px = [](int v) { return static_cast<std::size_t>(v); };
    // Each destination pixel averages the source block it covers (whole source pixels; the
    // blocks tile the source exactly, so every source pixel counts once).
    std::vector<std::uint32_t> sum(px(dw) * 4);
    for (int dy = 0; dy < dh; ++dy) {
        const int y0 = static_cast<int>(static_cast<long long>(dy) * sh / dh);
        const int y1 = static_cast<int>(static_cast<long long>(dy + 1) * sh / dh);
        std::fill(sum.begin(), sum.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = source.rgba.data() + px(y) * px(sw) * 4;
            for (int dx = 0; dx < dw; ++dx) {
                const int x0 = static_cast<int>(static_cast<long long>(dx) * sw / dw);
                const int x1 = static_cast<int>(static_cast<long long>(dx + 1) * sw / dw);
                std::uint32_t r = 0, g = 0, b = 0, a = 0;
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t* p = row + px(x) * 4;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    a += p[3];
                }
                std::uint32_t* s = sum.data() + px(dx) * 4;
                s[0] += r;
                s[1] += g;
                s[2] += b;
                s[3] += a;
            }
        }
        std::uint8_t* outRow = out.rgba.data() + px(dy) * px(dw) * 4;
        for (int dx = 0; dx < dw; ++dx) {
            const int x0 = static_cast<int>(static_cast<long long>(dx) * sw / dw);
            const int x1 = static_cast<int>(static_cast<long long>(dx + 1) * sw / dw);
            const auto n = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                outRow[px(dx) * 4 + px(c)] =
                    static_cast<std::uint8_t>((sum[px(dx) * 4 + px(c)] + n / 2) / n);
        }
    }
    return out;
}

void PhotoThumbnails::forget(std::size_t entry) {
    std::erase_if(rows_, [entry](const Row& r) { return r.entry == entry; });
}

void PhotoThumbnails::loadRow(const platform::Services& services, const Row& row,
                              engine::Image& image) const {
    try {
        const platform::Texture full = services.images->decodePng(core::readAllBytes(row.photo));
        // The size the thumbnail is drawn at, in reference pixels; the screen is drawn at that
        // size and scaled to the window, so nothing finer would show.
        const int w = std::max(1, static_cast<int>(std::ceil(image.rect.w * image.scale)));
        const int h = std::max(1, static_cast<int>(std::ceil(image.rect.h * image.scale)));
        auto texture = std::make_shared<platform::Texture>(shrunkToFit(full, w, h));
        texture->apply();
        image.picture = engine::Picture::fromTexture(std::move(texture), row.photo);
        image.rotation = services.prefs->getFloat(row.rotationKey);
    } catch (const std::exception& e) {
        // The day is listed all the same, with the picture it would have without a photo.
        services.log->log("History: cannot show the photo " + row.photo + ": " + e.what());
        if (row.fallback) image.picture = row.fallback;
    }
}

std::size_t PhotoThumbnails::load(const platform::Services& services, double budgetSeconds) {
    if (!content_ || rows_.empty()) return 0;
    float top = 0;
    float bottom = content_->rect.h;
    if (const auto* list = dynamic_cast<const engine::ScrollRect*>(content_->parent())) {
        top = list->scrollY();
        bottom = top + list->rect.h;
    }
    const float margin = bottom - top;
    struct Candidate {
        std::size_t row;
        float distance;  // from the visible part; 0 inside it
    };
    std::vector<Candidate> near;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].entry >= content_->childCount()) continue;
        const engine::Widget& entry = content_->child(rows_[i].entry);
        const float y0 = entry.rect.y;
        const float y1 = entry.rect.y + entry.rect.h;
        const float distance = y1 <= top ? top - y1 : y0 >= bottom ? y0 - bottom : 0.0f;
        if (distance <= margin) near.push_back({i, distance});
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<std::size_t> done;
    for (const Candidate& c : near) {
        if (c.distance > 0 && spent() >= budgetSeconds) break;
        const Row& row = rows_[c.row];
        engine::Widget& entry = content_->child(row.entry);
        if (auto* image = entry.childCount() > 1 ? dynamic_cast<engine::Image*>(&entry.child(1))
                                                 : nullptr)
            loadRow(services, row, *image);
        done.push_back(c.row);
    }
    std::sort(done.begin(), done.end());
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
    return done.size();
}

}  // namespace pm::app
