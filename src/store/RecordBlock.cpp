/*
 * Maps the block as one private anonymous region in whole 2 MiB pages, counts each record's users,
 * and overwrites a record when its count reaches zero and the whole region before unmapping.
 */
#include "store/RecordBlock.h"

#include <openssl/crypto.h>

#include <sys/mman.h>

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
}

std::shared_ptr<RecordBlock> RecordBlock::make(int records)
{
    // At least one record's room, so the mapping is never empty.
    const std::size_t bytes = std::size_t(records > 0 ? records : 1) * FixedRecord::Size;
    // Whole large pages, so the last one can be large too.
    const std::size_t length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* data = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return nullptr;
    // Each is a wish: a system without one of them still gives working memory.
    ::madvise(data, length, MADV_HUGEPAGE);
    ::madvise(data, length, MADV_DONTDUMP);
#ifdef MADV_WIPEONFORK
    ::madvise(data, length, MADV_WIPEONFORK);
#endif
    return std::shared_ptr<RecordBlock>(new RecordBlock(static_cast<char*>(data), length, records));
}

RecordBlock::RecordBlock(char* data, std::size_t length, int count)
    : m_data(data), m_length(length), m_count(count), m_users(new std::atomic<int>[std::size_t(count > 0 ? count : 1)])
{
    // Each counter starts at zero; take() adds one and letGo() removes one.
    for (int i = 0; i < count; ++i)
        m_users[i].store(0, std::memory_order_relaxed);
}

RecordBlock::~RecordBlock()
{
    OPENSSL_cleanse(m_data, m_length);
    ::munmap(m_data, m_length);
}

void RecordBlock::letGo(int record)
{
    // Only the call that takes the count from 1 to 0 overwrites the record.
    if (m_users[record].fetch_sub(1, std::memory_order_acq_rel) == 1)
        OPENSSL_cleanse(at(record), FixedRecord::Size);
}
