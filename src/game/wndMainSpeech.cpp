// The speech bubble and the voicing of every line of the game.
#include "game/wndMain.h"

#include "game/CoreEngine.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// Built once per speaker in VoicesFor and searched by ChooseVoice against the installed voice ids.
struct SpeakerVoices {
    QStringList ids;  // tried in order
    QString suffix;   // last resort: an installed voice ending in this
};

// Speaker 1 and speaker 2 have their own lists; every other number falls to the hero's. The lists
// are static, so the returned reference stays valid after the call.
const SpeakerVoices& VoicesFor(qint64 speaker)
{
    static const SpeakerVoices kHero{
        {QStringLiteral("com.apple.speech.synthesis.voice.daniel.premium"),
         QStringLiteral("com.apple.speech.synthesis.voice.daniel"),
         QStringLiteral("com.apple.voice.compact.en-GB.Daniel")},
        QStringLiteral(".daniel")};
    static const SpeakerVoices kGovernor{
        {QStringLiteral("com.apple.speech.synthesis.voice.rishi.premium"),
         QStringLiteral("com.apple.speech.synthesis.voice.rishi"),
         QStringLiteral("com.apple.voice.compact.en-IN.Rishi")},
        QStringLiteral(".rishi")};
    static const SpeakerVoices kAnnouncer{
        {QStringLiteral("com.apple.speech.synthesis.voice.tessa.premium"),
         QStringLiteral("com.apple.speech.synthesis.voice.tessa"),
         QStringLiteral("com.apple.voice.compact.en-ZA.Tessa")},
        QStringLiteral(".tessa")};
    switch (speaker) {
    case 1: return kGovernor;
    case 2: return kAnnouncer;
    default: return kHero;
    }
}

// The voice for a speaker among the installed ones; empty when none fits.
QString ChooseVoice(qint64 speaker, const QStringList& installed)
{
    const SpeakerVoices& v = VoicesFor(speaker);
    // The order of v.ids decides, not the order of the installed list, so a premium voice wins
    // over the compact one when both are there.
    for (const QString& id : v.ids) {
        if (installed.contains(id))
            return id;
    }
    for (const QString& id : installed) {
        // The ending is compared from the last dot on, ignoring case:
        // "com.apple.voice.compact.en-GB.Daniel" gives ".Daniel", which matches ".daniel", while
        // an id ending in ".daniel.premium" gives ".premium" and does not.
        const int dot = id.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && id.mid(dot).compare(v.suffix, Qt::CaseInsensitive) == 0)
            return id;
    }
    return {};
}

// Draws the text wrapped at the picture's width, its first line touching the
// top edge; lines below the bottom are cut off.
void DrawWrapped(QPainter& p, const QString& text, int width, int height)
{
    const QFontMetricsF fm(p.font());
    // Runs on across paragraphs, so each one starts below the last line of the one before.
    double y = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, p.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += fm.lineSpacing();
            // y has already moved on, so this tests the top of the line just placed. With height
            // 100 and spacing 20, the line at 100 still passes and the one at 120 ends the loop.
            if (y - fm.lineSpacing() > height)
                break;
        }
        layout.endLayout();
        layout.draw(&p, QPointF(0, 0));
        if (y > height)
            break;
    }
}

} // namespace

// Draws the bubble first, then voices the line: a recording if one may be used and loads,
// otherwise the synthesizer. With speech disabled only the bubble appears.
void wndMain::SpeakCharacter(const QString& text, qint64 speaker, const QString& file)
{
    const int scale = BufferScale();
    QImage img(speech_->size() * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before text is drawn over it.
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setClipRect(img.rect());
        QFont font;
        font.setFamilies({QStringLiteral("Lucida Grande"), QStringLiteral("DejaVu Sans")});
        font.setPixelSize(14 * scale);
        p.setFont(font);
        p.setPen(QColor(255, 255, 0));
        DrawWrapped(p, text, img.width(), img.height());
    }
    CurrentSpeech = WrapBuffer(img, scale);
    speech_->update();
    // Counted even when speech is off, so that tmrSpeech_Action can tell a newer line from the one
    // its timer was armed for.
    const quint64 line = ++speechLine_;

    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("SpeechEnabled"))) {
        // The bubble stays until the next line; an earlier line's timer must
        // not take this one away.
        speechTimer_->SetRunMode(GameTimer::Mode::Off);
        return;
    }

    speechTimerLine_ = line;
    speechTimer_->SetPeriod(TextSpeed);
    speechTimer_->SetRunMode(GameTimer::Mode::Single);

    // A recording that fails to load falls through to the synthesizer, so the line is still
    // voiced.
    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("PrefsTTS")) && !file.isEmpty()) {
        if (CoreEngine::LoadSpeech(file)) {
            voiceLine_ = line;
            voiceFile_ = file;
            voiceText_ = text;
            voiceSpeaker_ = speaker;
            return;
        }
    }
    SpeakSynthesized(text, speaker);
}

void wndMain::SpeakSynthesized(const QString& text, qint64 speaker)
{
    if (c) {
        const QString voice = ChooseVoice(speaker, c->AvailableVoices());
        if (!voice.isEmpty()) {
            // The stop must come before the assignment below, after which s no longer leads to the
            // earlier synthesizer.
            if (s)
                s->StopSpeaking();
            s = c->MakeSynthesizer(voice);
            if (s && s->StartSpeakingString(text))
                return;
        }
        // Reached when no voice fits, none could be made, or it would not start.
        c->SystemSpeak(text);
        return;
    }
    if (auto engine = GameServices::Current().speech ? GameServices::Current().speech() : nullptr)
        engine->SystemSpeak(text);
}

void wndMain::tmrSpeech_Action()
{
    speechTimer_->SetRunMode(GameTimer::Mode::Off);
    // Only the line the timer was armed for is taken away.
    if (speechTimerLine_ != speechLine_)
        return;
    // With no buffer PaintBuffer returns at once, so the repaint leaves the bubble out.
    CurrentSpeech.reset();
    speech_->update();
}
