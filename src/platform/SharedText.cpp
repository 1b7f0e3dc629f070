/*
 * Keeps a text as a row of chunks, each a range of some QString that the chunk holds alive, placed
 * in the text by the position where it ends. Reading finds a chunk by position through chunkIndex,
 * which starts at the chunk last read and otherwise searches by halves, and then walks on piece by
 * piece. Copies hold the same chunk list; replace takes a list of its own before changing it,
 * rebuilds the chunks around the edit as one new string and moves the ends of those after it.
 * Comparing two versions passes over memory they share.
 */
#include "platform/SharedText.h"

#include "platform/LargeMemory.h"

#include <algorithm>

SharedText::SharedText(const QString &text)
{
    // The empty text has no Data at all: size() reads the last chunk, so a Data without chunks
    // must not stay behind.
    if (text.isEmpty()) return;
    m_data = makeData({});
    cut(text, m_data->chunks, 0);
}

std::shared_ptr<SharedText::Data> SharedText::makeData(Data data)
{
    // The text that holds a large string last lets it go beside the screen: unmapping hundreds of
    // megabytes takes time. The others only drop their hold.
    return std::shared_ptr<Data>(new Data(std::move(data)), [](Data *gone) {
        for (Chunk &chunk : gone->chunks) {
            if (std::size_t(chunk.store.size()) * sizeof(QChar) < LargeMemory::largeBlock) continue;
            // Chunks cut from one string each hold it. Taking the holds out one by one leaves only
            // the last of them detached, so the string is handed over once, and not while another
            // text still uses it.
            QString store = std::exchange(chunk.store, QString());
            if (store.isDetached()) LargeMemory::releaseAside(std::move(store));
        }
        delete gone;
    });
}

namespace {
// A variant holding a SharedText reads as a string wherever a string is asked for.
const bool readsAsString = QMetaType::registerConverter<SharedText, QString>(&SharedText::toString);
} // namespace

std::optional<SharedText> SharedText::fromVariant(const QVariant &value)
{
    // Tested before the string case and by exact type, so a SharedText keeps its chunks instead of
    // being joined, and a number, which could convert to a string, gives nothing.
    if (value.metaType() == QMetaType::fromType<SharedText>()) return value.value<SharedText>();
    if (value.typeId() == QMetaType::QString) return SharedText(value.toString());
    return std::nullopt;
}

SharedText &SharedText::operator=(const SharedText &other)
{
    m_data = other.m_data;
    // The hint was an index into the chunks just given up. It restarts at 0 instead of being
    // copied.
    m_hint.store(0, std::memory_order_relaxed);
    return *this;
}

SharedText &SharedText::operator=(SharedText &&other) noexcept
{
    m_data = std::move(other.m_data);
    m_hint.store(0, std::memory_order_relaxed);
    return *this;
}

void SharedText::cut(const QString &store, std::vector<Chunk> &into, qsizetype start)
{
    // In pieces of equal length: a crumb of a few units at the end would keep the whole string
    // alive on its own, and an edit just past a full chunk (typing on) would leave one more such
    // crumb at every key.
    const qsizetype pieces = (store.size() + chunkLength - 1) / chunkLength;
    // Rounded up, so the pieces cover the whole store: 65537 units make 2 pieces of 32769 and
    // 32768. An empty store has no pieces, and the test avoids dividing by zero.
    const qsizetype pieceLength = pieces > 0 ? (store.size() + pieces - 1) / pieces : 0;
    for (qsizetype offset = 0; offset < store.size(); offset += pieceLength) {
        const qsizetype length = std::min(pieceLength, store.size() - offset);
        start += length;
        into.push_back({store, offset, length, start});
    }
}

std::size_t SharedText::chunkIndex(qsizetype position) const
{
    const std::vector<Chunk> &chunks = m_data->chunks;
    // Relaxed order is enough: the value is only a guess, checked below against the number of
    // chunks and their ranges, so a stale one costs a search and not a wrong answer.
    const std::size_t hint = m_hint.load(std::memory_order_relaxed);
    // The chunk last read or a neighbour: scans forward and backward read on from it.
    for (std::size_t near = hint > 0 ? hint - 1 : 0; near < std::min(hint + 2, chunks.size()); ++near) {
        if (position < chunks[near].begin() || position >= chunks[near].end) continue;
        if (near != hint) m_hint.store(near, std::memory_order_relaxed);
        return near;
    }
    // The first chunk ending after position. With ends 10 and 20, position 10 gives the second
    // chunk, as an end is exclusive; the text's own end finds none and falls to the last chunk.
    const auto found = std::upper_bound(chunks.begin(), chunks.end(), position,
                                        [](qsizetype p, const Chunk &chunk) { return p < chunk.end; });
    const std::size_t index = found == chunks.end() ? chunks.size() - 1 : std::size_t(found - chunks.begin());
    m_hint.store(index, std::memory_order_relaxed);
    return index;
}

QChar SharedText::at(qsizetype position) const
{
    if (position < 0 || position >= size()) return {};
    const Chunk &chunk = m_data->chunks[chunkIndex(position)];
    return chunk.store.at(chunk.offset + position - chunk.begin());
}

QString SharedText::mid(qsizetype position, qsizetype length) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    // The length is cut to size() before it is added, so a huge one cannot overflow the sum.
    const qsizetype end = length < 0 ? size() : std::min(size(), position + std::min(length, size()));
    QString result;
    result.reserve(std::max<qsizetype>(end - position, 0));
    visit(position, end, [&](QStringView piece, qsizetype) { result += piece; });
    return result;
}

QString SharedText::toString() const
{
    if (!m_data) return {};
    // The first chunk's string is the whole text only if it has the text's length and every chunk
    // lies in it at its own position. Comparing addresses tells this without reading characters; a
    // chunk rebuilt by an edit points into another string.
    const QString &store = m_data->chunks.front().store;
    const auto isItsOwnRange = [&](const Chunk &chunk) {
        return chunk.view().data() == store.constData() + chunk.begin();
    };
    if (store.size() == size() && std::all_of(m_data->chunks.begin(), m_data->chunks.end(), isItsOwnRange))
        return store;
    return mid(0);
}

qsizetype SharedText::indexOf(QChar c, qsizetype from) const
{
    qsizetype found = -1;
    visit(from, size(), [&](QStringView piece, qsizetype start) {
        if (found >= 0) return;
        const qsizetype at = piece.indexOf(c);
        if (at >= 0) found = start + at;
    });
    return found;
}

qsizetype SharedText::lastIndexOf(QChar c, qsizetype from) const
{
    // In an empty text this gives -1, so the range below is empty and the result stays -1.
    if (from < 0 || from >= size()) from = size() - 1;
    qsizetype found = -1;
    visitBackward(0, from + 1, [&](QStringView piece, qsizetype start) {
        const qsizetype at = piece.lastIndexOf(c);
        if (at >= 0) found = start + at;
        return at >= 0;
    });
    return found;
}

void SharedText::replace(qsizetype position, qsizetype removed, QStringView inserted)
{
    const qsizetype length = size();
    position = std::clamp<qsizetype>(position, 0, length);
    removed = std::clamp<qsizetype>(removed, 0, length - position);
    if (removed == 0 && inserted.isEmpty()) return;
    if (!m_data) {
        *this = SharedText(inserted.toString());
        return;
    }
    // Copies the list of chunks, not their characters; the other holders keep the old list.
    if (m_data.use_count() > 1) m_data = makeData(*m_data);
    std::vector<Chunk> &chunks = m_data->chunks;

    // The chunks the change touches become one new string, with a short neighbour taken in so
    // that deleting never leaves the text in crumbs.
    std::size_t first = chunkIndex(position);
    if (position == chunks[first].begin() && first > 0 && removed == 0) --first; // append to the previous one
    std::size_t last = removed == 0 ? first : chunkIndex(position + removed - 1);
    // The length of the rebuilt part: the new total less what stays before and after it. Removing
    // 80 units at 110 from three chunks of 100 gives 300 - 80 - (100 + 100) = 20.
    const qsizetype middleLength = length - removed + qsizetype(inserted.size()) - (chunks[first].begin() +
                                                                                    (length - chunks[last].end));
    // A neighbour is joined only if both fit in one chunk, the following one being tried first.
    if (middleLength < chunkLength / 4) {
        if (last + 1 < chunks.size() && middleLength + chunks[last + 1].length <= chunkLength) ++last;
        else if (first > 0 && middleLength + chunks[first - 1].length <= chunkLength) --first;
    }
    const qsizetype begin = chunks[first].begin();
    QString middle;
    middle.reserve(chunks[last].end - begin - removed + inserted.size());
    visit(begin, position, [&](QStringView piece, qsizetype) { middle += piece; });
    middle += inserted;
    // The old chunks are read for the last time here; the erase below may free their strings.
    visit(position + removed, chunks[last].end, [&](QStringView piece, qsizetype) { middle += piece; });

    std::vector<Chunk> fresh;
    cut(middle, fresh, begin);
    const auto at = chunks.erase(chunks.begin() + qsizetype(first), chunks.begin() + qsizetype(last) + 1);
    const auto after = chunks.insert(at, fresh.begin(), fresh.end()) + qsizetype(fresh.size());
    const qsizetype shift = qsizetype(inserted.size()) - removed;
    // Only end needs moving, since begin() is derived from it.
    for (auto it = after; it != chunks.end(); ++it) it->end += shift;
    // Everything was deleted: back to the null form of the empty text.
    if (chunks.empty()) m_data.reset();
    // May lie past the last chunk after a deletion at the end; chunkIndex allows for that.
    m_hint.store(first, std::memory_order_relaxed);
}

QStringView SharedText::pieceFrom(qsizetype position) const
{
    const Chunk &chunk = m_data->chunks[chunkIndex(position)];
    return chunk.view().sliced(position - chunk.begin());
}

QStringView SharedText::pieceBefore(qsizetype end) const
{
    // Looks up the last unit before end, because end itself may already belong to the next chunk.
    const Chunk &chunk = m_data->chunks[chunkIndex(end - 1)];
    return chunk.view().first(end - chunk.begin());
}

// Pieces that are the very same memory are equal without reading them: the chunks two versions
// share are skipped at once, and only what an edit made anew is compared.
qsizetype SharedText::commonPrefix(const SharedText &a, const SharedText &b)
{
    const qsizetype most = std::min(a.size(), b.size());
    if (most == 0 || a.isSharedWith(b)) return most;
    qsizetype common = 0;
    while (common < most) {
        const QStringView x = a.pieceFrom(common);
        const QStringView y = b.pieceFrom(common);
        // The two texts may be cut at different places, so each step goes only to the nearer chunk
        // end.
        const qsizetype n = std::min({x.size(), y.size(), most - common});
        if (x.data() == y.data() || x.first(n) == y.first(n)) {
            common += n;
            continue;
        }
        // The n units are known to differ somewhere, so this scan needs no bound.
        qsizetype k = 0;
        while (x[k] == y[k]) ++k;
        return common + k;
    }
    return most;
}

qsizetype SharedText::commonSuffix(const SharedText &a, const SharedText &b, qsizetype prefix)
{
    // Without taking off the prefix, units could count twice: "abab" and "ab" share a start of 2,
    // which leaves 0 for the end.
    const qsizetype most = std::min(a.size(), b.size()) - prefix;
    qsizetype common = 0;
    while (common < most) {
        const QStringView x = a.pieceBefore(a.size() - common);
        const QStringView y = b.pieceBefore(b.size() - common);
        const qsizetype n = std::min({x.size(), y.size(), most - common});
        // The pieces are aligned at their ends, so the end addresses are compared; their starts
        // may differ even in shared memory.
        if (x.data() + x.size() == y.data() + y.size() || x.last(n) == y.last(n)) {
            common += n;
            continue;
        }
        qsizetype k = 0;
        while (x[x.size() - 1 - k] == y[y.size() - 1 - k]) ++k;
        return common + k;
    }
    return most;
}

bool operator==(const SharedText &a, const SharedText &b)
{
    // With equal sizes, a common start of full length means equal texts; two copies of one version
    // are told equal without reading.
    return a.size() == b.size() && SharedText::commonPrefix(a, b) == a.size();
}
