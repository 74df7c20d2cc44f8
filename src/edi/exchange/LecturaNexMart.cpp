/*
 * Turns the lines of an order file into messages with positions, led by a template that says which
 * record field fills which value. LeerPlantillaNexMart reduces the template text to section, field
 * and place; RecorrerNexMart cuts the file lines into records and passes the values found to a
 * TEstadoNexMart. That state gathers one open position at a time, and Escribir moves it to the
 * last message met. Message values stay in force until replaced, so the result depends on the
 * order of the records and of the template's keys.
 */
#include "edi/exchange/LecturaNexMart.h"

#include "edi/messages/ReglasEDI.h"
#include "platform/base/TextoArchivo.h"

namespace
{

const QString kCabeceraNexMart = QStringLiteral("[CABECERA]");
const QString kLineasNexMart = QStringLiteral("[LINEAS]");

bool InicioRegistroNexMart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           (u >= 0xc0 && c.isLetter());
}

// "2024-03-15" and "2024/03/15" both reach TextoAFechaEDI as "20240315".
QDateTime FechaNexMart(QString Texto)
{
    Texto.remove(QLatin1Char('-'));
    Texto.remove(QLatin1Char('/'));
    return TextoAFechaEDI(Texto);
}

bool AbreGrupo(const QString& Linea)
{
    const QString primero = RegistrosNexMart(Linea).value(0);
    return primero.startsWith(QLatin1String("POS")) || primero.startsWith(QLatin1String("FOT"));
}

// What the walk carries from record to record.
struct TEstadoNexMart {
    TLecturaNexMart Lectura;
    // Only Fecha is cleared by a new message number; the others carry over to later messages until
    // a record brings a new value.
    QString Fecha, Formato, SuPedido, Punto, PuntoCentral;
    TPosicionNexMart Posicion;
    bool PosicionAbierta = false;

    void Cabecera(const QString& Campo, const QString& Valor)
    {
        if (Campo == QLatin1String("NumeroMensaje")) {
            // Values of the previous message's last group are still its own.
            Escribir();
            // Escribir adds to the last message, so the new one joins the list only after it. A
            // number that comes twice makes two messages.
            Lectura.Mensajes << TMensajeNexMart{Valor, {}};
            Lectura.NumerosMensaje << Valor;
            // When one record gives both values, the template must name NumeroMensaje before
            // FechaMensaje, or the date just read is lost here.
            Fecha.clear();
        } else if (Campo == QLatin1String("FechaMensaje")) {
            const QDateTime f = FechaNexMart(Valor);
            // An unreadable date becomes an empty text, which still takes its place in
            // FechasMensaje.
            Fecha = f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
            Lectura.FechasMensaje << Fecha;
        } else if (Campo == QLatin1String("FormatoMensaje")) {
            Formato = Lectura.FormatoMensaje = Valor;
        } else if (Campo == QLatin1String("SuPedido")) {
            SuPedido = Valor;
        } else if (Campo == QLatin1String("PuntoDescarga")) {
            Punto = Valor;
        } else if (Campo == QLatin1String("PuntoDescargaCentral")) {
            PuntoCentral = Valor;
        } else if (Campo == QLatin1String("SuProveedor")) {
            Lectura.SuProveedor = Valor;
        }
    }

    void Linea(const QString& Campo, const QString& Valor)
    {
        TPosicionNexMart& p = Posicion;
        if (Campo == QLatin1String("CodigoArticulo"))
            p.CodigoArticulo = Valor;
        else if (Campo == QLatin1String("CodigoAlternativo"))
            p.CodigoAlternativo = Valor;
        else if (Campo == QLatin1String("CodigoEAN"))
            p.CodigoEAN = Valor;
        else if (Campo == QLatin1String("Cantidad"))
            p.Cantidad = NumeroEDI(Valor);
        else if (Campo == QLatin1String("Precio"))
            p.Precio = NumeroEDI(Valor);
        else if (Campo == QLatin1String("Descuento1"))
            p.Dto1 = NumeroEDI(Valor);
        else if (Campo == QLatin1String("Descuento2"))
            p.Dto2 = NumeroEDI(Valor);
        else if (Campo == QLatin1String("Descuento3"))
            p.Dto3 = NumeroEDI(Valor);
        else if (Campo == QLatin1String("FechaEntrega"))
            p.FechaEntrega = FechaNexMart(Valor);
        else if (Campo == QLatin1String("DescripcionAmpliada"))
            p.DescripcionAmpliada = Valor;
        else
            return;
        // Reached only for a known field; a group that fills none of them stays closed, and
        // Escribir writes nothing for it.
        PosicionAbierta = true;
    }

    // The group's position, with the message's values as they stand; a position met before
    // any message number has no message to go to.
    void Escribir()
    {
        if (!PosicionAbierta)
            return;
        // Header values are copied when the group ends, so an order number in a record after the
        // "POS" one still counts for this position.
        TPosicionNexMart p = Posicion;
        p.FechaMensaje = Fecha;
        p.FormatoMensaje = Formato;
        p.SuPedido = SuPedido;
        p.PuntoDescarga = Punto.isEmpty() ? PuntoCentral : Punto;
        if (!Lectura.Mensajes.isEmpty())
            Lectura.Mensajes.last().Posiciones << p;
        // Reset even when no message took the position, so that its values don't leak into the
        // next group.
        Posicion = TPosicionNexMart();
        PosicionAbierta = false;
    }
};

} // namespace

QList<TLineaPlantillaEDI> LeerPlantillaNexMart(const QString& Instrucciones)
{
    static const QStringList kSecciones{QStringLiteral("[SISTEMA]"), kCabeceraNexMart, kLineasNexMart, QStringLiteral("[PIE]")};
    QList<TLineaPlantillaEDI> lineas;
    QString seccion;
    for (const QString& bruta : DividirLineas(Instrucciones)) {
        const QString linea = bruta.trimmed();
        if (kSecciones.contains(linea)) {
            seccion = linea;
            continue;
        }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // Keys before the first section or under "[SISTEMA]" and "[PIE]" are dropped, as is a line
        // that starts with "=". Only the first "=" separates; the value may hold others.
        if (igual <= 0 || (seccion != kCabeceraNexMart && seccion != kLineasNexMart))
            continue;
        lineas << TLineaPlantillaEDI{seccion, linea.left(igual), linea.mid(igual + 1)};
    }
    return lineas;
}

QStringList RegistrosNexMart(const QString& Linea)
{
    QStringList registros;
    for (const QString& trozo : Linea.split(QLatin1Char('\''))) {
        qsizetype i = 0;
        while (i < trozo.size() && !InicioRegistroNexMart(trozo[i]))
            ++i;
        if (i < trozo.size())
            registros << trozo.mid(i);
    }
    return registros;
}

TLecturaNexMart RecorrerNexMart(const QStringList& LineasFichero, const QList<TLineaPlantillaEDI>& Plantilla)
{
    // Each key once: its record kind and the field's index.
    struct TClave {
        const TLineaPlantillaEDI* Linea;
        QString Tipo;
        int Indice;
    };
    QList<TClave> claves;
    for (const TLineaPlantillaEDI& l : Plantilla) {
        // "POS.3" gives the kind "POS" and index 2: in "POS;10;ABC" that is "ABC", since the kind
        // itself is field 1. The last point separates, so a kind may contain points. A key whose
        // position isn't a number from 1 up is ignored.
        const qsizetype punto = l.Posicion.lastIndexOf(QLatin1Char('.'));
        bool ok = false;
        const int posicion = punto > 0 ? l.Posicion.mid(punto + 1).trimmed().toInt(&ok) : 0;
        if (ok && posicion >= 1)
            claves << TClave{&l, l.Posicion.left(punto), posicion - 1};
    }
    TEstadoNexMart e;
    for (qsizetype n = 0; n < LineasFichero.size(); ++n) {
        for (const QString& registro : RegistrosNexMart(LineasFichero[n])) {
            const QStringList campos = registro.split(QLatin1Char(';'));
            for (const TClave& c : std::as_const(claves)) {
                if (!registro.startsWith(c.Tipo))
                    continue;
                const QString valor = campos.value(c.Indice).trimmed();
                // An empty or absent field leaves the value read earlier as it is.
                if (valor.isEmpty())
                    continue;
                if (c.Linea->Seccion == kCabeceraNexMart)
                    e.Cabecera(c.Linea->Campo, valor);
                else
                    e.Linea(c.Linea->Campo, valor);
            }
        }
        // The next line decides whether the group ends, and only by its first record. The last
        // line of the file closes whatever is open.
        if (n + 1 == LineasFichero.size() || AbreGrupo(LineasFichero[n + 1]))
            e.Escribir();
    }
    e.Lectura.PuntoDescarga = e.Punto.isEmpty() ? e.PuntoCentral : e.Punto;
    return e.Lectura;
}
