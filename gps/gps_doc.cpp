/*
 * Holds the receiver settings: the chosen type (an index into the built-in type table), the USB
 * device, the port, and three 32-byte Windows-1252 text fields. It converts those fields to and
 * from UTF-8 and reads them from archives. Files of version 32 or lower held 16-bit numbers that
 * are turned into text.
 */
#include "gps/gps_doc.h"

#include <cstring>

#include "core/archive.h"
#include "platform/encoding.h"
#include "platform/numtext.h"

CGpsDoc::CGpsDoc() : m_types(BuildGpsTypeTable()) {
    std::memset(m_szLastRoute, 0, sizeof m_szLastRoute);
    std::memset(m_szSecond, 0, sizeof m_szSecond);
    std::memset(m_szLastTrack, 0, sizeof m_szLastTrack);
    SetText(m_szLastTrack, "0");
}

const CGps* CGpsDoc::ChosenType() const {
    // The stored type is 1-based, so 0 or any out-of-range value gives null.
    const int index = m_nReceiverType - 1;
    if (index < 0 || index >= static_cast<int>(m_types.size())) return nullptr;
    return &m_types[static_cast<size_t>(index)];
}

std::string CGpsDoc::Text(const uint8_t (&field)[32]) {
    const char* p = reinterpret_cast<const char*>(field);
    // `strnlen` keeps the read inside the 32 bytes even when a field has no terminator.
    return toUtf8(std::string_view(p, strnlen(p, sizeof field)), CodePage::Windows1252);
}

void CGpsDoc::SetText(uint8_t (&field)[32], const std::string& utf8) {
    std::string bytes = fromUtf8(utf8, CodePage::Windows1252);
    // At most 31 bytes are kept, so a terminating zero always remains. A 40-character name keeps
    // its first 31 characters.
    if (bytes.size() > sizeof field - 1) bytes.resize(sizeof field - 1);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, bytes.data(), bytes.size());
}

void CGpsDoc::Serialize(CArchive& ar, int fileVersion) {
    if (ar.IsStoring() || fileVersion > 32) {
        ar.Io(m_nReceiverType);
        ar.Io(m_nUsbDevice);
        ar.Io(m_nPort);
        ar.IoRaw(m_szLastRoute, sizeof m_szLastRoute);
        ar.IoRaw(m_szSecond, sizeof m_szSecond);
        ar.IoRaw(m_szLastTrack, sizeof m_szLastTrack);
        return;
    }
    // The old format has no USB device field, so it is set to 0. Each of the three text fields is
    // read as a number and stored as its decimal text.
    m_nReceiverType = ar.ReadI16();
    m_nPort = ar.ReadI16();
    m_nUsbDevice = 0;
    SetText(m_szLastRoute, strFormat("%d", ar.ReadI16()));
    SetText(m_szSecond, strFormat("%d", ar.ReadI16()));
    SetText(m_szLastTrack, strFormat("%d", ar.ReadI16()));
}
