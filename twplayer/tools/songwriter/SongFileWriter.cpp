/*
 * Turns a Song into the bytes of a song file, all in memory. WriteSongFile fills one Bytes buffer
 * with the content, down through sections, frames and string records and with each picture
 * rendered to a bitmap on the way. Only then does it build a second buffer with the container
 * header, since the header states the content's size. Stated lengths and counts go out as given
 * while the real data still follows in full, so the two may disagree on purpose.
 */
#include "SongFileWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace songwriter {

namespace {

constexpr uint8_t kFileId[16] = {0x48, 0x94, 0xD2, 0x81, 0x60, 0x19, 0xCD, 0x5E,
                                 0x7B, 0x25, 0xB6, 0x0F, 0xF3, 0xA7, 0x3C, 0xEA};
constexpr int kFrameTextBytes = 63;
constexpr int kPictureNameBytes = 16;
constexpr int kBlockBytes = 64;
constexpr uint32_t kMaxHeaderPadding = 65536;

// The stored value: the one given, or the real one when none (-1) is.
uint32_t Stored(int64_t given, size_t real) {
    // Any negative value selects the real size, while 0 counts as given. Only the low 32 bits are
    // kept, so a given 4294967297 is stored as 1.
    return static_cast<uint32_t>(given >= 0 ? static_cast<uint64_t>(given) : real);
}

// An append-only buffer. Numbers are split by shifts, high byte first, so the output doesn't
// depend on the machine's byte order: U32(0x01020304) appends 01 02 03 04.
class Bytes {
public:
    void U8(uint8_t value) { data_.append(static_cast<char>(value)); }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value >> 8));
        U8(static_cast<uint8_t>(value));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value >> 16));
        U16(static_cast<uint16_t>(value));
    }
    // The text cut or padded with zero bytes to exactly the size.
    void Fixed(const std::string& text, int size) {
        QByteArray field(size, '\0');
        // The smaller of the two sizes keeps the copy inside the field. A text that fills the
        // field has no zero byte after it, and the cut counts bytes, not characters.
        std::memcpy(field.data(), text.data(), std::min<size_t>(text.size(), static_cast<size_t>(size)));
        data_.append(field);
    }
    void Raw(const QByteArray& bytes) { data_.append(bytes); }
    // A length-prefixed text without terminator; the stored length may be given apart.
    void Text(const std::string& text, int64_t storedLength) {
        U32(Stored(storedLength, text.size()));
        data_.append(text.data(), static_cast<qsizetype>(text.size()));
    }
    const QByteArray& Data() const { return data_; }

private:
    QByteArray data_;
};

// A frame takes 82 bytes (four 32-bit fields, three single bytes, 63 of text) plus 24 for each
// string record, so 226 with six strings. The order of the calls is the file layout. No count of
// the records is stored with them.
void WriteFrame(Bytes& out, const Frame& frame) {
    out.U32(frame.startTick);
    out.U32(frame.barNumber);
    out.U32(frame.value3);
    out.U32(frame.sustainMode);
    out.U8(frame.pictureNumber);
    out.U8(frame.headerByte);
    out.U8(frame.restByte);
    out.Fixed(frame.text, kFrameTextBytes);
    for (const StringRecord& s : frame.strings) {
        out.U8(s.note);
        out.U8(s.vibrato);
        out.U8(s.bendByte);
        out.U8(s.finger);
        out.U8(s.letRing);
        out.U8(s.velocity);
        out.U8(s.attribute6);
        out.U8(s.attribute7);
        out.U32(s.techniqueType);
        out.U8(s.firstNote);
        out.U8(s.secondNote);
        out.U8(s.byte14);
        out.U8(s.byte15);
        out.U32(s.techniqueTime);
        out.U32(s.duration);
    }
}

void WriteSection(Bytes& out, const Section& section) {
    out.Text(section.name, section.nameLength);
    out.U32(section.defaultLengthBase);
    out.U32(section.valueC);
    out.U32(section.valueD);
    out.U32(section.meter);
    // The count takes a single byte, so it can state at most 255 strings.
    out.U8(static_cast<uint8_t>(section.tuning.size()));
    for (uint8_t note : section.tuning) {
        out.U8(note);
    }
    out.U8(section.pitch);
    out.Fixed(std::string(), kBlockBytes);
    out.U32(Stored(section.frameCount, section.frames.size()));
    for (const Frame& frame : section.frames) {
        WriteFrame(out, frame);
    }
}

// A chord diagram: the strings upright, the nut on top over five frets; a finger dot centred on its string
// between the fret lines that bound its fret, a ring over open strings and a cross over muted ones.
void DrawChord(QPainter& painter, const std::string& chord, int width, int height) {
    // A new QImage has undefined pixels, so the white fill must come before any drawing.
    painter.fillRect(0, 0, width, height, Qt::white);
    const int strings = static_cast<int>(chord.size());
    constexpr int kFrets = 5;
    // With the default 160 by 150 and six strings: left is 20, top 30, bottom 140, strings stand
    // 24 apart up to 140, frets are 22 high and a dot's radius is 7.26.
    const double left = width / 8.0;
    const double top = height / 5.0;
    const double bottom = height - height / 15.0;
    // A single string has no neighbour; spacing 0 avoids a division by zero and puts right on
    // left.
    const double spacing = strings > 1 ? (width - 2 * left) / (strings - 1) : 0;
    const double right = left + (strings - 1) * spacing;
    const double fretHeight = (bottom - top) / kFrets;
    // A dot keeps clear of the fret lines and of the next string.
    const double dot = std::max(1.0, 0.33 * std::min(fretHeight, strings > 1 ? spacing : fretHeight));
    // At most a third of the top margin, so that a ring or cross fits above the nut.
    const double mark = std::min(dot, top / 3);
    auto stringX = [&](int s) { return left + s * spacing; };

    // Straight lines are drawn without smoothing to stay one sharp pixel wide; it is turned on
    // below for the round and slanted marks.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    for (int s = 0; s < strings; ++s) {
        painter.drawLine(QPointF(stringX(s), top), QPointF(stringX(s), bottom));
    }
    // Starts at 1 because the nut takes the place of the top line.
    for (int f = 1; f <= kFrets; ++f) {
        painter.drawLine(QPointF(left, top + f * fretHeight), QPointF(right, top + f * fretHeight));
    }
    const int nut = std::max(2, height / 50);
    // The added pixel makes the nut cover the last string's column and the row at top. At height
    // 150 it is 3 thick and fills rows 28 to 30.
    painter.fillRect(QRectF(left, top - nut + 1, right - left + 1, nut), Qt::black);

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int s = 0; s < strings; ++s) {
        const double x = stringX(s);
        const char c = chord[static_cast<size_t>(s)];
        const double markY = top - nut - mark - 2;
        if (c == 'x' || c == 'X') {
            painter.setPen(QPen(Qt::black, 1.5));
            painter.drawLine(QPointF(x - mark, markY - mark), QPointF(x + mark, markY + mark));
            painter.drawLine(QPointF(x - mark, markY + mark), QPointF(x + mark, markY - mark));
        } else if (c == '0') {
            painter.setPen(QPen(Qt::black, 1.5));
            // Clears the black brush that an earlier dot may have left, as in "x32010", where it
            // would fill the ring.
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(x, markY), mark, mark);
        } else if (c > '0' && c <= '0' + kFrets) {
            const int fret = c - '0';
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            // Half a fret back from the fret's lower line: fret 2 at the default size lies at 30 +
            // 1.5 * 22 = 63.
            painter.drawEllipse(QPointF(x, top + (fret - 0.5) * fretHeight), dot, dot);
        }
    }
}

}  // namespace

QByteArray PictureBitmap(const Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (picture.chord.empty()) {
        image.fill(QColor::fromRgb(picture.colour | 0xff000000u));
    } else {
        // The painter lives only in this block, so painting has ended before the image is
        // converted and saved.
        QPainter painter(&image);
        DrawChord(painter, picture.chord, picture.width, picture.height);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

QByteArray WriteSongFile(const Song& song) {
    Bytes content;
    content.Fixed(song.magic, 4);
    content.U16(song.songVersion);
    content.U16(song.fileFormat);
    content.Text(song.title, song.titleLength);
    content.U32(song.beatsPerMinute);
    content.U32(song.ticksPerBeat);
    content.U8(song.headerByteA);
    content.U8(song.headerByteB);
    content.Fixed(std::string(), kBlockBytes);
    content.U32(Stored(song.pictureCount, song.pictures.size()));
    for (const Picture& picture : song.pictures) {
        // Rendered ahead of its fields because the size is stored before the bitmap's bytes.
        const QByteArray bitmap = PictureBitmap(picture);
        content.Fixed(picture.name, kPictureNameBytes);
        content.U32(Stored(picture.size, static_cast<size_t>(bitmap.size())));
        content.Raw(bitmap);
    }
    content.U32(Stored(song.sectionCount, song.sections.size()));
    for (const Section& section : song.sections) {
        WriteSection(content, section);
    }

    Bytes file;
    file.Raw(QByteArray(reinterpret_cast<const char*>(kFileId), sizeof kFileId));
    // The file id and these three fields make up the 28 bytes of kHeaderLength. A stated length of
    // 32 adds four zero bytes; one below 28 or above kMaxHeaderPadding is written as a number
    // only. The content size leaves out header and padding.
    file.U32(song.headerLength);
    file.U32(Stored(song.contentSize, static_cast<size_t>(content.Data().size())));
    file.U32(song.contentType);
    // The header is padded to its stated length, unless that length is too large to be meant.
    if (song.headerLength > kHeaderLength && song.headerLength <= kMaxHeaderPadding) {
        file.Raw(QByteArray(static_cast<qsizetype>(song.headerLength - kHeaderLength), '\0'));
    }
    file.Raw(content.Data());
    return file.Data();
}

}  // namespace songwriter
