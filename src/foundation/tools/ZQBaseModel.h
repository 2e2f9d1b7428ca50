#pragma once

#include "kit/core/Archive.h"

#include <QString>
#include <QVariantMap>

#include <memory>

// Root of every model object: a construction hook, a holder of server dictionaries whose null
// markers are replaced before a subclass reads them, and the two fields the table framework
// uses to pick and dress a cell.
//
//   auto model = kit::make<ZQMessageBarModel>(); // runs initSubObjects()
//   model->setDic(row);                          // cleans the row, then calls update()
//
// Archived subclasses write their keys in encodeWithCoder() and read them in initWithCoder();
// decode<T>() builds an object from an archive without running initSubObjects().
// Models live on the main thread; nothing here locks.
class ZQBaseModel : public std::enable_shared_from_this<ZQBaseModel> {
public:
    ZQBaseModel() = default;
    virtual ~ZQBaseModel() = default;
    ZQBaseModel(const ZQBaseModel &) = delete;
    ZQBaseModel &operator=(const ZQBaseModel &) = delete;

    // Run by kit::make once the object exists. A class that adds hooks calls this first.
    virtual void postConstruct() { initSubObjects(); }
    // Gives the fields their defaults. Not run for objects decoded from an archive.
    virtual void initSubObjects() {}
    // Called at the end of every setDic(); overrides call the base first, then read dic().
    virtual void update() {}

    // Stores `dic` cleaned (see cleanedDictionary) and calls update(). The caller's dictionary
    // is never changed, and its later changes do not reach dic(). The QVariant form treats
    // anything but a dictionary as null, which stores an empty dictionary.
    void setDic(const QVariantMap &dic);
    void setDic(const QVariant &dic);
    // The cleaned copy of the last setDic(); empty until then (see hasDic()).
    const QVariantMap &dic() const { return dic_; }
    bool hasDic() const { return hasDic_; }

    QString identifier() const { return identifier_; }
    void setIdentifier(const QString &identifier) { identifier_ = identifier; }
    qint64 cellType() const { return cellType_; }
    void setCellType(qint64 cellType) { cellType_ = cellType; }

    // The text that stands in for a missing server value.
    static QString placeholderText();
    // `dic` with its top-level JSON nulls and texts that are exactly "null", "<null>" or
    // "(null)" replaced by placeholderText(). Texts that merely contain the letters (an image
    // address, a name) and every value inside nested lists and dictionaries stay. A dictionary
    // with nothing to replace comes back shared with `dic` (implicitly: no copy is made until
    // one side changes), so a row without null markers costs no copy.
    static QVariantMap cleanedDictionary(const QVariantMap &dic);

    // Keyed archiving: the base writes and reads nothing.
    virtual void encodeWithCoder(QVariantMap &coder) const { Q_UNUSED(coder); }
    virtual void initWithCoder(const kit::ArchiveReader &coder) { Q_UNUSED(coder); }
    QVariantMap archived() const
    {
        QVariantMap coder;
        encodeWithCoder(coder);
        return coder;
    }
    template <class T>
    static std::shared_ptr<T> decode(const QVariantMap &coder)
    {
        auto object = std::make_shared<T>();
        object->initWithCoder(kit::ArchiveReader(coder));
        return object;
    }

private:
    QVariantMap dic_;
    bool hasDic_ = false;
    QString identifier_;
    qint64 cellType_ = 0;
};
