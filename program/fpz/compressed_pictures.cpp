#include "compressed_pictures.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "dib_layout.h"
#include "picture_record.h"
#include "rawfile.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr std::uint32_t kReadPiece = 32767;
// How often the meter is stepped while the pictures are compressed: often
// enough for a cancel to be seen at once.
constexpr auto kMeterInterval = std::chrono::milliseconds(50);

// Threads that run `work(i)` for i in [0, count), in order, on up to one
// thread a processor; without any thread the caller runs them (runAll).
// The threads stop taking work with stop() and are joined when it ends.
class Crew {
public:
    Crew(std::size_t count, std::function<void(std::size_t)> work)
        : count_(count), work_(std::move(work)) {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        try {
            for (std::size_t t = 0; t < std::min(cores, count); ++t)
                threads_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            // No thread more: the ones there do all of it.
        }
    }
    ~Crew() {
        stop();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // Does all the work on this thread when no thread could be started.
    void runAll() {
        if (threads_.empty())
            serve();
    }
    void stop() { stop_.store(true); }

private:
    void serve() {
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= count_ || stop_.load())
                return;
            work_(i);
        }
    }

    std::size_t count_;
    std::function<void(std::size_t)> work_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Reads `size` bytes in pieces with a meter step each: 0, -1 short, 1 cancelled.
int readPieces(int file, std::uint8_t* block, std::size_t size, Progress& meter) {
    for (std::size_t offset = 0; offset < size;) {
        const std::size_t piece = std::min<std::size_t>(size - offset, kReadPiece);
        if (readBytes(file, block + offset, piece) != piece)
            return -1;
        offset += piece;
        if (meter.step() == 0)
            return 1;
    }
    return 0;
}

struct Pending {
    fpz::RecordHead head;
    std::vector<std::uint8_t> stream; // DIB head, then the stream
};

// Reads one record's head, DIB head and stream; its DIB block is taken once
// all of it is checked and read.
ReadPicture::State readRecord(int file, Pending& pending, ReadPicture& picture, Progress& meter) {
    using State = ReadPicture::State;
    std::uint8_t fixed[fpz::kRecordHead];
    if (readBytes(file, fixed, sizeof fixed) != sizeof fixed)
        return State::Damaged;
    const std::int64_t left = bytesLeft(file);
    if (left < 0 || !fpz::parseRecordHead(fixed, static_cast<std::uint64_t>(left), pending.head))
        return State::Damaged;
    const std::uint64_t rest = std::uint64_t{pending.head.dibHead} + pending.head.stream;
    try {
        pending.stream.resize(static_cast<std::size_t>(rest));
    } catch (const std::bad_alloc&) {
        // The next record still lies where the lengths say.
        picture.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(rest, 0x7FFFFFFF));
        const std::int64_t at = filePosition(file);
        return at >= 0 && seekTo(file, at + static_cast<std::int64_t>(rest)) ? State::NoMemory
                                                                             : State::Damaged;
    }
    if (pending.head.dibHead < BitmapInfoHeader::kSize ||
        readBytes(file, pending.stream.data(), pending.head.dibHead) != pending.head.dibHead ||
        !fpz::checkDibHead(pending.head, pending.stream.data()))
        return State::Damaged;
    const int read =
        readPieces(file, pending.stream.data() + pending.head.dibHead, pending.head.stream, meter);
    if (read != 0)
        return read == 1 ? State::Cancelled : State::Damaged;
    picture.size = static_cast<std::uint32_t>(pending.head.dibSize());
    picture.dib = newImageBlock(picture.size);
    if (picture.dib == nullptr)
        return State::NoMemory;
    std::memcpy(picture.dib.get(), pending.stream.data(), pending.head.dibHead);
    return State::Read;
}

} // namespace

int isCompressedName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 4)
        return 0;
    static constexpr char kCompressed[] = ".FPZ";
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = name[dot + i];
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != kCompressed[i])
            return 0;
    }
    return 1;
}

int writeCompressedPictures(int file, std::span<Image* const> images, Progress& meter) {
    struct Job {
        Image* image;
        std::uint32_t head = 0;
        std::uint32_t rows = 0;
        std::vector<std::uint8_t> dibHead;
        std::unique_ptr<fpz::RecordEncoder> encoder;
    };
    std::vector<Job> jobs;
    for (Image* image : images) {
        if (!image)
            continue;
        if (!image->complete())
            return -1;
        // The DIB record as the portable writer has it, biSizeImage set.
        const std::uint32_t size = static_cast<std::uint32_t>(image->dibSize());
        BitmapInfoHeader header = BitmapInfoHeader::load(image->dibBytes());
        const std::uint32_t colours = static_cast<std::uint32_t>(getNumColors(header));
        const std::uint32_t head = BitmapInfoHeader::kSize + 4u * colours;
        if (size > image->dibByteCount() || size < head)
            return -1;
        header.biSizeImage = size - header.biSize - 4u * colours;
        Job job{image, head, size - head, {}, nullptr};
        job.dibHead.assign(image->dibBytes(), image->dibBytes() + head);
        header.store(job.dibHead.data());
        jobs.push_back(std::move(job));
    }
    char caption[64];
    getMessage(caption, kMsgWritingBitmap, nullptr);
    meter.setup(caption, 0);
    // The pieces of all pictures (the bands of grey and colour pages) are
    // compressed side by side: ten pages keep every processor busy. Each
    // record is written as soon as its pieces are done, while the pieces of
    // the pages behind it are still being compressed.
    struct Piece {
        fpz::RecordEncoder* encoder;
        std::size_t job;
        std::size_t index;
    };
    std::vector<Piece> pieces;
    std::unique_ptr<std::atomic<std::size_t>[]> left;
    try {
        left = std::make_unique<std::atomic<std::size_t>[]>(jobs.size());
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            Job& job = jobs[j];
            job.encoder = std::make_unique<fpz::RecordEncoder>(job.dibHead.data(), job.head,
                                                               job.image->dibBytes() + job.head,
                                                               job.rows, fpz::kFormLevel);
            left[j].store(job.encoder->pieces());
            for (std::size_t i = 0; i < job.encoder->pieces(); ++i)
                pieces.push_back({job.encoder.get(), j, i});
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::mutex mutex;
    std::condition_variable done;
    Crew crew(pieces.size(), [&](std::size_t i) {
        pieces[i].encoder->encode(pieces[i].index);
        if (left[pieces[i].job].fetch_sub(1) == 1) {
            const std::lock_guard<std::mutex> lock(mutex);
            done.notify_all();
        }
    });
    crew.runAll();
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (left[j].load() > 0) {
                done.wait_for(lock, kMeterInterval);
                if (left[j].load() == 0)
                    break;
                lock.unlock();
                if (meter.step() == 0)
                    return 1; // the crew stops as it goes
                lock.lock();
            }
        }
        Job& job = jobs[j];
        fpz::RecordParts record;
        fpz::RecordHead check;
        // A picture the reader would refuse is not written.
        if (!job.encoder->finishParts(record) || record.front.size() < fpz::kRecordHead ||
            !fpz::parseRecordHead(record.front.data(), record.size() - fpz::kRecordHead, check) ||
            record.front.size() < fpz::kRecordHead + check.dibHead ||
            !fpz::checkDibHead(check, record.front.data() + fpz::kRecordHead))
            return -1;
        int written = Image::writeHuge(file, record.front.data(),
                                       static_cast<std::uint32_t>(record.front.size()), meter);
        for (std::size_t p = 0; written == 0 && p < record.rest.size(); ++p)
            written = Image::writeHuge(file, record.rest[p].data(),
                                       static_cast<std::uint32_t>(record.rest[p].size()), meter);
        if (written != 0)
            return written;
        record = {};
        job.encoder.reset();
    }
    return 0;
}

namespace {

// Pieces of work handed to up to one thread a processor as they come: the
// decoding of a picture starts while the next one is read.
class PieceQueue {
public:
    explicit PieceQueue(std::function<void(std::size_t, std::size_t)> work)
        : work_(std::move(work)) {}
    ~PieceQueue() { finish(); }
    PieceQueue(const PieceQueue&) = delete;
    PieceQueue& operator=(const PieceQueue&) = delete;

    // Queues piece `index` of picture `picture`; runs it at once when no
    // thread can be had.
    void push(std::size_t picture, std::size_t index) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            pieces_.push_back({picture, index});
        }
        ready_.notify_one();
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        if (threads_.size() < cores) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
            }
        }
        if (threads_.empty())
            runQueued();
    }
    // Waits until every queued piece is done.
    void finish() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
        runQueued();
    }

private:
    struct Piece {
        std::size_t picture;
        std::size_t index;
    };

    void serve() {
        for (;;) {
            Piece piece{};
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return next_ < pieces_.size() || closed_; });
                if (next_ == pieces_.size())
                    return;
                piece = pieces_[next_++];
            }
            work_(piece.picture, piece.index);
        }
    }
    void runQueued() {
        for (;;) {
            Piece piece{};
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (next_ == pieces_.size())
                    return;
                piece = pieces_[next_++];
            }
            work_(piece.picture, piece.index);
        }
    }

    std::function<void(std::size_t, std::size_t)> work_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Piece> pieces_;
    std::size_t next_ = 0;
    bool closed_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

std::vector<ReadPicture> readCompressedPictures(int file, int count, Progress& meter) {
    using State = ReadPicture::State;
    std::vector<ReadPicture> pictures(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<Pending> pending(pictures.size());
    const auto failures = std::make_unique<std::atomic<int>[]>(pictures.size());
    char caption[64];
    getMessage(caption, kMsgReadingBitmap, nullptr);
    meter.setup(caption, 0);
    {
        // The pieces of a picture (the bands of grey and colour pages, each
        // black-and-white page whole) decode side by side as soon as it is
        // read; a picture fails with the first of its pieces that fails.
        PieceQueue queue([&](std::size_t i, std::size_t piece) {
            const Pending& p = pending[i];
            const fpz::Decoded decoded =
                fpz::decodePiece(p.head, p.stream.data(), p.stream.data() + p.head.dibHead,
                                 pictures[i].dib.get() + p.head.dibHead, piece);
            if (decoded != fpz::Decoded::Ok) {
                int none = 0;
                failures[i].compare_exchange_strong(none,
                                                    decoded == fpz::Decoded::NoMemory ? 2 : 1);
            }
        });
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            pictures[i].state = readRecord(file, pending[i], pictures[i], meter);
            if (pictures[i].state == State::NoMemory)
                continue;
            if (pictures[i].state != State::Read) {
                pending[i].stream.clear();
                break; // where the next record begins is not known
            }
            const Pending& p = pending[i];
            const std::size_t pieces =
                fpz::decodePieces(p.head, p.stream.data(), p.stream.data() + p.head.dibHead);
            if (pieces == 0)
                failures[i].store(1);
            for (std::size_t k = 0; k < pieces; ++k)
                queue.push(i, k);
        }
        queue.finish();
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].state == State::Read && failures[i].load() != 0)
            pictures[i].state = failures[i].load() == 2 ? State::NoMemory : State::BadStream;
    // Image memory goes back on this thread only.
    for (ReadPicture& picture : pictures)
        if (picture.state != State::Read)
            picture.dib.reset();
    return pictures;
}

} // namespace zorvan
