/*
 * Parses a compiled resource file by hand and compares its contents with the expected version
 * texts and icon art. initTestCase cuts the file into resources, finds the version resource and
 * turns its nested blocks into a tree of nodes; the later tests only read that list and tree. The
 * byte readers return zero outside the data, which ends the parsing loops on truncated input. The
 * icon test goes from the icon directory to one image and compares it with the art pixel by pixel.
 */
#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <optional>

// The Windows version record and icon, read back from the resource file that the MinGW
// resource compiler made of app/makimakin.rc (MAKIMAKIN_RES).
class TestVersionRecord : public QObject
{
    Q_OBJECT

public:
    // One entry of a .res file: a resource with its type, name, language and data.
    struct Resource
    {
        quint16 type = 0;
        quint16 name = 0;
        quint16 language = 0;
        QByteArray data;
    };

    // One node of a VS_VERSIONINFO tree: key, value and children.
    struct Node
    {
        QString key;
        // 1 for text, 0 for binary; it decides the unit in which the value's length is counted.
        quint16 type = 0;
        QByteArray value;
        QList<Node> children;

        // The first child with exactly this key, or null. The pointer leads into this node's own
        // list, so it holds only while the tree is left unchanged.
        const Node *child(const QString &name) const
        {
            for (const Node &node : children) {
                if (node.key == name)
                    return &node;
            }
            return nullptr;
        }
        QString text() const
        {
            const auto *units = reinterpret_cast<const char16_t *>(value.constData());
            qsizetype length = value.size() / 2;
            // Drops the terminator stored with the text: "1.00" takes 10 bytes, so 5 units, and
            // the length comes down to 4.
            while (length > 0 && units[length - 1] == 0)
                --length;
            return QString::fromUtf16(units, length);
        }
    };

private slots:
    void initTestCase();
    void resourceLanguage();
    void fixedInfo();
    void stringTable_data();
    void stringTable();
    void stringTableHasNothingElse();
    void translation();
    void icon();

private:
    const Resource *find(quint16 type, quint16 name) const;

    QList<Resource> m_resources;
    Node m_versionInfo;
};

namespace {

// A group resource is a directory of images; each image is an icon resource of its own, found by
// the number in the directory.
constexpr quint16 RtIcon = 3;
constexpr quint16 RtGroupIcon = 14;
constexpr quint16 RtVersion = 16;

// A truncated file reads as zeros rather than past its end.
quint16 Word(const QByteArray &bytes, qsizetype offset)
{
    if (offset < 0 || offset + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 Dword(const QByteArray &bytes, qsizetype offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Rounds up to a multiple of four, where entries and blocks start: 37 becomes 40, and 40 stays.
qsizetype Aligned(qsizetype offset)
{
    return (offset + 3) & ~qsizetype(3);
}

// A resource's type or name: only numbered ones are expected here.
std::optional<quint16> Ordinal(const QByteArray &bytes, qsizetype *offset)
{
    // 0xFFFF announces a number; anything else begins a name in letters. The offset then stays
    // put, and ReadResources leaves the entry out but still steps over it by its sizes.
    if (Word(bytes, *offset) != 0xFFFF)
        return std::nullopt;
    const quint16 ordinal = Word(bytes, *offset + 2);
    *offset += 4;
    return ordinal;
}

QList<TestVersionRecord::Resource> ReadResources(const QByteArray &bytes)
{
    QList<TestVersionRecord::Resource> resources;
    qsizetype offset = 0;
    // 32 bytes is the header with numbered type and name: 8 for the sizes, 4 for each of the two,
    // 16 for the rest.
    while (offset + 32 <= bytes.size()) {
        const quint32 dataSize = Dword(bytes, offset);
        const quint32 headerSize = Dword(bytes, offset + 4);
        if (headerSize < 32)
            break; // malformed: a header is never shorter, and the walk must move on
        qsizetype field = offset + 8;
        const auto type = Ordinal(bytes, &field);
        const auto name = Ordinal(bytes, &field);
        // With numbered type and name the field stands at 16 here, which puts the language at 22
        // from the start of the entry.
        field = Aligned(field) + 4 + 2; // data version, memory flags
        TestVersionRecord::Resource resource;
        resource.language = Word(bytes, field);
        // mid() stops at the end of the bytes, so an overlong size gives shorter data.
        resource.data = bytes.mid(offset + headerSize, dataSize);
        if (type && name && *type != 0) { // the first, empty entry marks the format
            resource.type = *type;
            resource.name = *name;
            resources.append(resource);
        }
        // The sizes leave out the padding after the data: a 32-byte header with 5 bytes of data
        // ends at 37, and the next entry starts at 40.
        offset = Aligned(offset + headerSize + dataSize);
    }
    return resources;
}

// Reads the block at the offset and, by recursion, the blocks inside it. Alignment is counted from
// the start of the bytes, so they have to begin with the outermost block.
TestVersionRecord::Node ReadNode(const QByteArray &bytes, qsizetype offset)
{
    TestVersionRecord::Node node;
    const quint16 length = Word(bytes, offset);
    const quint16 valueLength = Word(bytes, offset + 2);
    node.type = Word(bytes, offset + 4);
    qsizetype position = offset + 6;
    while (Word(bytes, position) != 0) {
        node.key.append(QChar(Word(bytes, position)));
        position += 2;
    }
    // Steps over the key's terminator and the padding. For "VS_VERSION_INFO" at offset 0 the key
    // ends at 36, the terminator at 38, and the value starts at 40.
    position = Aligned(position + 2);
    // Text lengths count 16-bit units and binary ones count bytes, so "1.00" with its terminator
    // is stored as 5 and takes 10 bytes.
    const qsizetype valueBytes = node.type == 1 ? valueLength * 2 : valueLength;
    node.value = bytes.mid(position, valueBytes);
    position = Aligned(position + valueBytes);
    // A child of length zero ends the loop; stepping by it would not move on.
    while (position < offset + length && Word(bytes, position) != 0) {
        node.children.append(ReadNode(bytes, position));
        position = Aligned(position + Word(bytes, position));
    }
    return node;
}

} // namespace

void TestVersionRecord::initTestCase()
{
    QFile file(QStringLiteral(MAKIMAKIN_RES));
    QVERIFY2(file.open(QIODevice::ReadOnly), MAKIMAKIN_RES);
    m_resources = ReadResources(file.readAll());
    // The pointer leads into m_resources, which must not change while it is in use.
    const Resource *version = find(RtVersion, 1);
    QVERIFY(version);
    m_versionInfo = ReadNode(version->data, 0);
    QCOMPARE(m_versionInfo.key, QStringLiteral("VS_VERSION_INFO"));
}

const TestVersionRecord::Resource *TestVersionRecord::find(quint16 type, quint16 name) const
{
    for (const Resource &resource : m_resources) {
        if (resource.type == type && resource.name == name)
            return &resource;
    }
    return nullptr;
}

void TestVersionRecord::resourceLanguage()
{
    // Covers the icon images and their group as well as the version record.
    for (const Resource &resource : std::as_const(m_resources))
        QCOMPARE(resource.language, quint16(0x0411));
}

void TestVersionRecord::fixedInfo()
{
    const QByteArray &fixed = m_versionInfo.value;
    // Checked first because Dword() gives 0 past the end, which the comparisons with 0 below would
    // accept.
    QCOMPARE(fixed.size(), 52);
    QCOMPARE(Dword(fixed, 0), 0xFEEF04BDu); // signature
    // The major number is in the high 16 bits and the minor in the low, so 1.0 is 0x00010000.
    QCOMPARE(Dword(fixed, 8), 0x00010000u); // file version 1.0 ...
    QCOMPARE(Dword(fixed, 12), 0u); // ... .0.0
    QCOMPARE(Dword(fixed, 16), 0x00010000u); // product version
    QCOMPARE(Dword(fixed, 20), 0u);
    QCOMPARE(Dword(fixed, 32), 0x00040004u); // VOS_NT_WINDOWS32
    QCOMPARE(Dword(fixed, 36), 1u); // VFT_APP
}

void TestVersionRecord::stringTable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString name = QStringLiteral("まきまきん");
    QTest::newRow("FileDescription")
            << "FileDescription"
            << QStringLiteral("カラーコードより、コイルの値（Ｈ：ヘンリー）を計算するプログラム");
    QTest::newRow("ProductName") << "ProductName" << name;
    QTest::newRow("LegalTrademarks") << "LegalTrademarks" << name;
    QTest::newRow("FileVersion") << "FileVersion"
                                 << "1.00";
    QTest::newRow("ProductVersion") << "ProductVersion"
                                    << "1.00";
    QTest::newRow("InternalName") << "InternalName"
                                  << "makimakin";
    QTest::newRow("OriginalFilename") << "OriginalFilename"
                                      << "makimakin.exe";
}

void TestVersionRecord::stringTable()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const Node *strings = m_versionInfo.child(QStringLiteral("StringFileInfo"));
    QVERIFY(strings);
    // The key is the language and the code page in hexadecimal, the same pair that translation()
    // checks as two words.
    const Node *table = strings->child(QStringLiteral("041104B0"));
    QVERIFY(table);
    const Node *value = table->child(key);
    QVERIFY2(value, qPrintable(key));
    QCOMPARE(value->type, quint16(1)); // text
    QCOMPARE(value->text(), expected);
}

void TestVersionRecord::stringTableHasNothingElse()
{
    const Node *strings = m_versionInfo.child(QStringLiteral("StringFileInfo"));
    QVERIFY(strings);
    // Also makes sure that there is a first table for constFirst() below.
    QCOMPARE(strings->children.size(), 1);
    QStringList keys;
    for (const Node &value : strings->children.constFirst().children)
        keys.append(value.key);
    // The order in the file does not matter; the expected keys are listed alphabetically to match.
    keys.sort();
    QCOMPARE(keys,
             QStringList({ "FileDescription", "FileVersion", "InternalName", "LegalTrademarks",
                           "OriginalFilename", "ProductName", "ProductVersion" }));
}

void TestVersionRecord::translation()
{
    const Node *variables = m_versionInfo.child(QStringLiteral("VarFileInfo"));
    QVERIFY(variables);
    const Node *translation = variables->child(QStringLiteral("Translation"));
    QVERIFY(translation);
    QCOMPARE(translation->type, quint16(0)); // binary
    QCOMPARE(translation->value.size(), 4);
    QCOMPARE(Word(translation->value, 0), quint16(0x0411));
    QCOMPARE(Word(translation->value, 2), quint16(0x04B0));
}

// The 32 x 32 image of the executable's icon is the window icon art, pixel for pixel.
void TestVersionRecord::icon()
{
    const Resource *group = find(RtGroupIcon, 1);
    QVERIFY(group);
    const QByteArray &directory = group->data;
    std::optional<quint16> id;
    for (int i = 0; i < Word(directory, 4); ++i) {
        // A 6-byte header, with the image count at offset 4, comes before entries of 14 bytes. The
        // second entry starts at 20 and has its image number at 32.
        const qsizetype entry = 6 + 14 * i;
        if (quint8(directory[entry]) == 32 && quint8(directory[entry + 1]) == 32)
            id = Word(directory, entry + 12);
    }
    QVERIFY2(id, "no 32 x 32 image in the icon");
    const Resource *image = find(RtIcon, *id);
    QVERIFY(image);

    const QByteArray &bitmap = image->data;
    QCOMPARE(Dword(bitmap, 0), 40u);
    QCOMPARE(Dword(bitmap, 4), 32u);
    // An icon's bitmap header counts the colour rows and the mask rows together, hence twice 32.
    QCOMPARE(Dword(bitmap, 8), 64u); // colour and mask
    QCOMPARE(Word(bitmap, 14), quint16(32));
    // Header, four bytes a pixel, then a mask of one bit a pixel: 40 + 4096 + 128 = 4264. The
    // indexing below relies on this size.
    QCOMPARE(bitmap.size(), 40 + 32 * 32 * 4 + 32 * 4);

    const QImage art(QStringLiteral(MAKIMAKIN_ART), "XPM");
    QVERIFY(!art.isNull());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Rows are stored from the bottom up, so the top left pixel is at 40 + 31 * 32 * 4 =
            // 4008. Its bytes are blue, green, red, alpha.
            const qsizetype pixel = 40 + ((31 - y) * 32 + x) * 4;
            const QRgb colour = qRgba(quint8(bitmap[pixel + 2]), quint8(bitmap[pixel + 1]),
                                      quint8(bitmap[pixel]), quint8(bitmap[pixel + 3]));
            // The mask follows the colours, also bottom up, with the leftmost pixel in the highest
            // bit: x = 10 is bit 0x20 of the row's second byte. A set bit means transparent.
            const bool masked
                    = quint8(bitmap[40 + 32 * 32 * 4 + (31 - y) * 4 + x / 8]) & (0x80 >> (x % 8));
            const QRgb expected = art.pixel(x, y);
            QVERIFY2(masked == (qAlpha(expected) == 0),
                     qPrintable(QStringLiteral("mask at %1, %2").arg(x).arg(y)));
            // A transparent pixel may carry any colour, so only its alpha is compared.
            if (qAlpha(expected) != 0)
                QCOMPARE(colour, expected);
            else
                QCOMPARE(qAlpha(colour), 0);
        }
    }
}

QTEST_GUILESS_MAIN(TestVersionRecord)
#include "tst_versionrecord.moc"
