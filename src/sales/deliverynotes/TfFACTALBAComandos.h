#pragma once
// The work behind the toolbar of the delivery-note window that acts on a note as a whole:
// the checks of "invoice now" before the invoicing engine runs, the copy of a note (plain or
// with its amounts negated) written whole in one transaction with the copied lines' new stock
// movements, and the lines of an article's components.

#include "platform/base/Reloj.h"

#include <QDateTime>
#include <functional>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMDAlmacen;
class TMDFacturacion;
class TServicioAlbaranes;
class TXOQDatabase;

// What "invoice now" runs with once its checks passed.
struct TFacturarAhora
{
    int CodigoSerie = -1;
    QString FuncionSerie;
    QString ModalidadIVA;
};

class TComandosAlbaran
{
public:
    TComandosAlbaran(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                     TServicioAlbaranes& Servicio);

    // Whether the note has rectified invoices (a rectifying note).
    bool EsRectificativo(int NumeroAlbaran);
    // Whether some series has the function "Facturas Rectificativas".
    bool HaySerieRectificativa();
    // The checks of invoicing a note now in a series (for a rectifying note, the one the user
    // chose; otherwise the note's automatic series): the VAT modes of note and series must agree
    // and a note dated after today may only go to a series "Facturas Clave R.Especial 15".
    // Empty when it may be invoiced (Datos filled), else the message.
    QString ComprobarFacturarAhora(int NumeroAlbaran, int CodigoSerie, TFacturarAhora& Datos,
                                   const QDate& Hoy = Reloj::Hoy());
    // The series of rectifying invoices the user picks in the record search (Elegir, when set,
    // answers instead of it): its code, -1 when none was chosen.
    static int SerieRectificativaElegida(const std::function<QVariant()>& Elegir);
    // Runs the invoicing engine on the note with the checked series, function and VAT mode (the
    // hourglass cursor shown); the new invoice number, 0 or less when none was made.
    int FacturarAhora(int NumeroAlbaran, const TFacturarAhora& Datos);
    // Marks an invoice as sent by e-mail.
    bool MarcarEnviadaEMail(int NumeroFactura, QString& Error);

    // Copies a note and its lines under a new number (Numero 0: the next free one) with the
    // given date and time, the payment term of the series (0: the copy keeps its own) and the
    // freight VAT of the series' VAT mode; Negativo negates freight, packing, advance,
    // insurance, shipping and the lines' quantities and amounts. The copied lines lose their
    // movements, invoices and order links and are posted again with their own movements. All
    // or nothing. Answers the copy's number, 0 with Error.
    int Duplicar(int NumeroAlbaran, const QDateTime& FechaHora, int Numero, int FormaPagoSerie,
                 const QString& ModalidadIVASerie, bool Negativo, QString& Error);

    // Adds one line per component of the line's article (its route by version) with the
    // component's quantity times the line's; each saved on its own. Answers the lines added;
    // Avisos: "Imposible grabar el registro. Motivo: " for each one that could not be saved.
    QList<int> AgregarComponentes(int NumeroAlbaran, int Linea, QStringList& Avisos);

    // What a line copied into another note leaves behind (column, value of the copy): its
    // stock movements, invoices, order link and last accepted shipment belong to the original.
    static const QList<QPair<QString, QVariant>>& ValoresLineaCopiada();

private:
    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TMDAlmacen& m_almacen;
    TServicioAlbaranes& m_servicio;
};
