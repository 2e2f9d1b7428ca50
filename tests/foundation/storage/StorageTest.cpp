/*
 * Tests the storage building blocks. ZQArchiverStorage is a key-value map written to its archive
 * file on every change. ZQQueue is a first-in-first-out queue with hooks for clearing and for
 * dropping entries, and ZQMessageQueue is the process-wide queue of bids built on it. Each archive
 * test runs inside its own TempRoot folder.
 */
#include "../QtPrinters.h"
#include "foundation/storage/ZQArchiverStorage.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/storage/ZQQueue.h"
#include "kit/core/Archive.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <thread>

// Each setObject writes the file, so the values survive the store's destruction; an invalid
// QVariant removes its key. The missing folders are created with mode 0700 and the file with 0600.
TEST(ArchiverStorage, WritesThroughOnEveryChangeWithPrivateModes)
{
    kit::test::TempRoot root;
    const QString path = root.file("store/folder/archive");
    {
        ZQArchiverStorage store(path);
        EXPECT_TRUE(store.dic().isEmpty()); // no file yet
        store.setObject(QVariantMap{{"a", 1}}, "settings");
        store.setObject("text", "other");
        store.setObject(QVariant(), "other"); // absent removes
    }
    EXPECT_EQ(kit::test::posixMode(path), 0600);
    EXPECT_EQ(kit::test::posixMode(QFileInfo(path).path()), 0700);

    ZQArchiverStorage reopened(path);
    EXPECT_EQ(reopened.dic(), (QVariantMap{{"settings", QVariantMap{{"a", 1}}}}));
    EXPECT_EQ(reopened.objectForKey("settings").toMap().value("a"), 1);

    // A file beside it, by name.
    EXPECT_TRUE(reopened.writeDate(QVariantMap{{"x", "y"}}, "sibling"));
    EXPECT_EQ(reopened.readDataWithFileName("sibling").toMap().value("x"), "y");
    EXPECT_FALSE(reopened.readDataWithFileName("missing").isValid());
    EXPECT_FALSE(reopened.writeData(QVariantMap{{"x", 1}}, QString()));
}

// With a null path, the store lives in memory only, and no file or folder appears in the temp
// root.
TEST(ArchiverStorage, NullPathKeepsChangesInMemoryOnly)
{
    kit::test::TempRoot root;
    ZQArchiverStorage store{QString()};
    store.setObject(5, "count");
    EXPECT_EQ(store.objectForKey("count"), 5);
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Unreadable content is renamed aside with a .corrupt suffix and the store starts empty, so the
// next change writes a fresh archive at the same path.
TEST(ArchiverStorage, UnreadableArchiveStartsEmptyAndIsKeptAside)
{
    kit::test::TempRoot root;
    const QString path = root.file("archive");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an archive at all");
    f.close();
    ZQArchiverStorage store(path);
    EXPECT_TRUE(store.dic().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path + ".corrupt"));
    store.setObject(1, "k");
    EXPECT_EQ(kit::Archive::read(path).value("k"), 1);
}

namespace {
// Counts how often clear() calls customClear.
class CountingQueue : public ZQQueue<int> {
public:
    void customClear() override { ++clears; }
    int clears = 0;
};
} // namespace

TEST(Queue, FirstInFirstOutAndClearHook)
{
    CountingQueue queue;
    queue.enQueue(1);
    queue.enQueue(2);
    EXPECT_EQ(queue.size(), 2);
    EXPECT_EQ(queue.deQueue(), 1);
    EXPECT_EQ(queue.deQueue(), 2);
    // Dequeuing an empty queue gives nullopt instead of waiting.
    EXPECT_EQ(queue.deQueue(), std::nullopt);

    // clear() calls customClear every time, even when the queue is already empty.
    queue.clear(); // also on an empty queue
    EXPECT_EQ(queue.clears, 1);
    queue.enQueue(3);
    queue.clear();
    EXPECT_EQ(queue.clears, 2);
    EXPECT_EQ(queue.size(), 0);
}

namespace {
class BoundedQueue : public ZQQueue<int> {
public:
    void dropped(const int &object) override { droppedOnes << object; }
    QList<int> droppedOnes;
};
} // namespace

TEST(Queue, ABoundKeepsTheNewestAndHandsTheOldestOn)
{
    BoundedQueue queue;
    // With capacity 3, enqueuing 4 and then 5 drops 1 and then 2, oldest first, and hands each one
    // to dropped().
    queue.setCapacity(3);
    for (int i = 1; i <= 5; ++i) queue.enQueue(i);
    EXPECT_EQ(queue.size(), 3);
    EXPECT_EQ(queue.droppedOnes, (QList<int>{1, 2}));
    EXPECT_EQ(queue.deQueue(), 3);

    // The pop-up's queue of bids is bounded so.
    auto &bids = ZQMessageQueue::sharedInstance();
    EXPECT_EQ(bids.capacity(), ZQMessageQueue::kMaxPendingBids);
    QList<std::shared_ptr<ZQBaseModel>> models;
    // Enqueuing kMaxPendingBids + 2 models drops the first two, so the third model is now at the
    // head.
    for (qsizetype i = 0; i < ZQMessageQueue::kMaxPendingBids + 2; ++i) {
        models << std::make_shared<ZQBaseModel>();
        bids.enQueue(models.last());
    }
    EXPECT_EQ(bids.size(), ZQMessageQueue::kMaxPendingBids);
    EXPECT_EQ(bids.deQueue(), models.at(2)) << "the two oldest went";
    // The shared queue outlives this test, so it is emptied for the tests that follow.
    bids.clear();
}

TEST(Queue, ProducerAndConsumerOnTwoThreads)
{
    ZQQueue<int> queue;
    constexpr int kCount = 2000;
    // One thread enqueues 0 to 1999 while this thread spins on deQueue; every value must arrive
    // exactly once and in order.
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) queue.enQueue(i);
    });
    QList<int> taken;
    while (taken.size() < kCount) {
        if (auto v = queue.deQueue()) taken.append(*v);
    }
    producer.join();
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(taken[i], i);
}

TEST(Queue, MessageQueueIsOnePerProcess)
{
    auto &queue = ZQMessageQueue::sharedInstance();
    EXPECT_EQ(&queue, &ZQMessageQueue::sharedInstance());
    queue.enQueue(std::make_shared<ZQBaseModel>());
    EXPECT_EQ(queue.size(), 1);
    queue.clear();
}
