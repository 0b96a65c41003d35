/*
 * Fills the photo rows of the history list with pictures shrunk by block averaging, some decoded
 * on the spot and the rest on a worker thread started at the first need. A slot goes from Waiting
 * to Queued to Shown, and can fall back from Queued to Waiting when the queue is rebuilt. Slots,
 * states and the generation number belong to the UI thread; the two threads exchange only jobs,
 * results and the stop flag, under the mutex. Results name their slot by index, so the generation
 * tells whether that index still means the same row.
 */
#include "app/history/photo_thumbnails.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "core/file_io.hpp"
#include "core/picture_file.hpp"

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
        // Widened before multiplying so the product cannot overflow an int. Blocks may differ in
        // size by one: 10 rows into 4 gives edges 0, 2, 5, 7, 10.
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
            // Adding half of n rounds to nearest instead of down: a sum of 7 over 2 pixels gives
            // 4, not 3.
            const auto n = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                outRow[px(dx) * 4 + px(c)] =
                    static_cast<std::uint8_t>((sum[px(dx) * 4 + px(c)] + n / 2) / n);
        }
    }
    return out;
}

// The flag is set under the mutex so the worker cannot miss it between testing its wait condition
// and going to sleep. A decode already running is waited for, since the worker uses this object's
// members until it returns.
PhotoThumbnails::~PhotoThumbnails() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// A job being decoded has already left the queue, so clearing cannot reach it; the raised
// generation makes update() discard its result.
void PhotoThumbnails::reset(engine::Widget* content) {
    content_ = content;
    slots_.clear();
    waiting_ = 0;
    ++generation_;
    std::lock_guard lock(mutex_);
    jobs_.clear();
    finished_.clear();
}

void PhotoThumbnails::add(Row row) {
    slots_.push_back({std::move(row), State::Waiting});
    ++waiting_;
}

// Marking the slot Shown also makes show() ignore a picture that the decoder delivers later. The
// state test keeps a second call from lowering the count twice.
void PhotoThumbnails::forget(std::size_t entry) {
    for (Slot& s : slots_)
        if (s.row.entry == entry && s.state != State::Shown) {
            s.state = State::Shown;
            --waiting_;
        }
}

engine::Image* PhotoThumbnails::imageOf(const Slot& s) const {
    if (!content_ || s.row.entry >= content_->childCount()) return nullptr;
    engine::Widget& entry = content_->child(s.row.entry);
    return entry.childCount() > 1 ? dynamic_cast<engine::Image*>(&entry.child(1)) : nullptr;
}

std::vector<std::size_t> PhotoThumbnails::nearView(float margin) const {
    float top = 0;
    float bottom = content_ ? content_->rect.h : 0;
    if (const auto* list = content_ ? dynamic_cast<const engine::ScrollRect*>(content_->parent())
                                    : nullptr) {
        top = list->scrollY();
        bottom = top + list->rect.h;
    }
    // A negative margin means one view height. With the view at 500 to 1300, the margin is 800: a
    // row starting at 1400 is 100 away and kept, one starting at 2200 is 900 away and left out.
    if (margin < 0) margin = bottom - top;
    std::vector<std::pair<float, std::size_t>> near;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].state == State::Shown || !imageOf(slots_[i])) continue;
        const engine::Widget& entry = content_->child(slots_[i].row.entry);
        const float y0 = entry.rect.y;
        const float y1 = entry.rect.y + entry.rect.h;
        const float distance = y1 <= top ? top - y1 : y0 >= bottom ? y0 - bottom : 0.0f;
        if (distance <= margin) near.emplace_back(distance, i);
    }
    // Rows in view all have distance 0, and the stable sort keeps them in the order they were
    // added.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> out;
    out.reserve(near.size());
    for (const auto& n : near) out.push_back(n.second);
    return out;
}

void PhotoThumbnails::show(const platform::Services& services, Slot& s,
                           const platform::Texture* picture, const std::string& error) {
    if (s.state == State::Shown) return;
    // Set before the outcome is known, so a photo that failed to decode counts as settled and is
    // not tried again.
    s.state = State::Shown;
    --waiting_;
    engine::Image* image = imageOf(s);
    if (!image) return;
    if (picture) {
        auto texture = std::make_shared<platform::Texture>(*picture);
        texture->apply();
        image->picture = engine::Picture::fromTexture(std::move(texture), s.row.photo);
        image->rotation = services.prefs->getFloat(s.row.rotationKey);
    } else {
        // The day is listed all the same, with the picture it would have without a photo.
        services.log->log("History: cannot show the photo " + s.row.photo + ": " + error);
        if (s.row.fallback) image->picture = s.row.fallback;
    }
}

namespace {

// The size a thumbnail is drawn at, in reference pixels; the screen is drawn at that size and
// scaled to the window, so nothing finer would show.
std::pair<int, int> drawnSize(const engine::Image& image) {
    // At least 1 each way, because shrunkToFit() answers a limit of 0 with a full-size copy.
    return {std::max(1, static_cast<int>(std::ceil(image.rect.w * image.scale))),
            std::max(1, static_cast<int>(std::ceil(image.rect.h * image.scale)))};
}

platform::Texture decodeShrunk(const platform::Images& images, const std::string& photo, int w,
                               int h) {
    return shrunkToFit(images.decodePng(core::readPngFile(photo)), w, h);
}

}  // namespace

void PhotoThumbnails::loadVisible(const platform::Services& services) {
    for (const std::size_t i : nearView(0)) {
        Slot& s = slots_[i];
        // nearView() also returns Queued slots; those are already with the decoder. It leaves out
        // slots without an image, so the dereference below is valid.
        if (s.state != State::Waiting) continue;
        const auto [w, h] = drawnSize(*imageOf(s));
        try {
            const platform::Texture t = decodeShrunk(*services.images, s.row.photo, w, h);
            show(services, s, &t, {});
        } catch (const std::exception& e) {
            show(services, s, nullptr, e.what());
        }
    }
}

void PhotoThumbnails::update(const platform::Services& services) {
    std::vector<Finished> done;
    {
        // Only the swap happens under the lock, so the worker is not held up while textures are
        // made.
        std::lock_guard lock(mutex_);
        done.swap(finished_);
    }
    for (Finished& f : done)
        if (f.generation == generation_ && f.slot < slots_.size())
            show(services, slots_[f.slot], f.picture ? &*f.picture : nullptr, f.error);
    if (waiting_ == 0) return;

    const std::vector<std::size_t> wanted = nearView(-1);
    {
        // One lock spans the whole rebuild, so the worker cannot take a job halfway. With slot 6
        // decoding and 7, 8, 9 queued, a wanted list of 9, 10 returns 7 and 8 to Waiting and
        // queues 9 and 10; slot 6 is no longer in the queue, stays Queued and is not decoded
        // twice.
        std::lock_guard lock(mutex_);
        // Rows no longer near the view go back to waiting; the one being decoded stays queued.
        for (const Job& j : jobs_)
            if (j.generation == generation_ && j.slot < slots_.size() &&
                slots_[j.slot].state == State::Queued)
                slots_[j.slot].state = State::Waiting;
        jobs_.clear();
        for (const std::size_t i : wanted) {
            Slot& s = slots_[i];
            if (s.state != State::Waiting) continue;
            const auto [w, h] = drawnSize(*imageOf(s));
            jobs_.push_back({generation_, i, s.row.photo, w, h});
            s.state = State::Queued;
        }
        if (jobs_.empty()) return;
    }
    // The worker keeps this pointer for its whole life, so the image service must outlive this
    // object.
    if (!worker_.joinable()) worker_ = std::thread([this, images = services.images] { work(images); });
    wake_.notify_one();
}

void PhotoThumbnails::work(const platform::Images* images) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        const Job job = jobs_.front();
        jobs_.pop_front();
        // Decoding runs unlocked, so the UI thread can rebuild or clear the queue meanwhile; the
        // job is a copy and does not change.
        lock.unlock();
        Finished f{job.generation, job.slot, std::nullopt, {}};
        try {
            f.picture = decodeShrunk(*images, job.photo, job.width, job.height);
        } catch (const std::exception& e) {
            // An exception leaving the thread would end the program, so the failure travels as
            // text, with no picture, for show() to log.
            f.error = e.what();
        }
        lock.lock();
        finished_.push_back(std::move(f));
    }
}

}  // namespace pm::app
