#pragma once

#include <QImage>
#include <QWidget>

class QBoxLayout;
class QLabel;

// What pupils need to join, large enough to read from the back of the room:
// the address to type, the class's code, and the QR code of both.
class JoinBox : public QWidget
{
    Q_OBJECT
public:
    explicit JoinBox(QWidget *parent = nullptr);

    void setJoining(const QString &address, const QString &code, const QString &url);
    void setTexts(const QString &addressCaption, const QString &codeCaption, const QString &qrName);
    // On the projector, a band across the top: the texts, and the QR code beside them.
    void setProjector(bool on);

    QString address() const;
    QString code() const;
    const QImage &qrCode() const { return m_qr; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applySizes();
    void drawQrCode();

    QLabel *m_addressCaption = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_codeCaption = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_qrLabel = nullptr;
    QBoxLayout *m_layout = nullptr;
    QImage m_qr;
    bool m_projector = false;
};
