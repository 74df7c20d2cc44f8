/*
 * Builds the stage for the FTP mailbox tests: folders and database rows come first, then an
 * importer and a header reader for the "EDIFACT" format go into the shared LectoresMensajesEDI()
 * map, and last the mailbox object is made over the same odette module. Tests write files made
 * with Orden, list them with Filas and watch lecturas to learn how many were really read. The FTP
 * server runs just for tests that call IniciarServidor, which also fills ajustes with the
 * connection data.
 */
#pragma once
// A customer's FTP mailbox over real databases: the EDI module with its incoming, processed and
// upload folders, customer 7 whose EDI settings name the order configuration "E1", a reader of
// the test's order messages (counting its reads; its import stores the message) and, when
// asked, the loopback pyftpdlib server as the customer's server.
#include "edi/exchange/BuzonFTPCliente.h"

#include "edi/messages/OdetteFixture.h"
#include "edi/messages/SegmentosEDI.h"
#include "support/ServidorFTP.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// An order message the test reader reads: BGM number, DTM date (CCYYMMDD), supplier of NAD+SU.
inline QByteArray Orden(const char* Numero, const char* Fecha, const char* Proveedor = "PROV1")
{
    // The three values sit where LeerOrden looks for them. Orden("M-1", "20270301") gives
    // BGM+220+M-1+9, whose second element is the number, and DTM+137:20270301:102, whose second
    // component is the date.
    return QByteArray("UNB+UNOA:3+CLI+NOS+270301:1000+1'UNH+1+ORDERS:D:96A:UN'BGM+220+") + Numero + "+9'DTM+137:" +
           Fecha + ":102'NAD+SU+" + Proveedor + "'UNT+5+1'UNZ+1+1'";
}

class BuzonFTPTest : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        // A skip or a fatal failure in the base SetUp does not end this one by itself, so it has
        // to return before using a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* c : {"recibidos", "procesados", "ordrsp", "invoic", "invoic/Enviados", "aviexp"})
            QDir().mkpath(local.File(c));
        // The ORDRSP archive folder is deliberately left uncreated. A test puts a plain file at
        // "no-existe", so that no folder can be made below it.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionDELINS, UbicacionDELINSProcesado, UbicacionINVOICEnviados, "
                 "UbicacionORDRSPEnviados) VALUES (1, ?, ?, ?, ?)",
                 {local.File("recibidos"), local.File("procesados"), local.File("invoic/Enviados/"),
                  local.File("no-existe/ni-esta/")});
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje) VALUES "
                 "('E1', 'EDIFACT pedidos', 'ORDERS', 'EDIFACT')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CadenaConexionEDI) VALUES (7, 'Cliente FTP', ?)",
                 {"CodigoConfigEDIPedidosCerrados=E1\r\nCodigoConfigEDIPedidosAbiertos=E1\r\n"});
        odette->RefrescarParametros();
        // The map is shared by the process and both lambdas hold this fixture's pointer, so
        // TearDown has to empty it before the fixture dies. The first lambda returns an empty
        // string when the message cannot be stored.
        LectoresMensajesEDI()["EDIFACT"] = {
            [this](const QString&, const QString& Fichero, const QString& Cliente) {
                TCabeceraMensajeEDI c;
                LeerOrden(Fichero, c);
                return odette->GrabarCabeceraDELINS(c.NumerosMensaje, Cliente, c.FechasMensaje, "Pedido Cerrado")
                           ? c.NumerosMensaje
                           : QString();
            },
            [this](const QString&, const QString& Fichero, TCabeceraMensajeEDI& c) {
                ++lecturas;
                LeerOrden(Fichero, c);
            }};
        buzon = std::make_unique<TBuzonFTPCliente>(*odette);
    }
    void TearDown() override
    {
        buzon.reset();
        LectoresMensajesEDI().clear();
        OdetteTest::TearDown();
    }
    // The test's order message: BGM number, DTM date, the supplier of NAD+SU.
    static void LeerOrden(const QString& Fichero, TCabeceraMensajeEDI& c)
    {
        QString texto, error;
        if (!LeerArchivoEDI(Fichero, texto, error))
            return;
        // Elements count from 1 and components from 0: in DTM+137:20270301:102, Valor(1, 1) is
        // 20270301. A date that does not parse becomes an empty text.
        for (const TSegmentoEDI& s : SegmentosEDIFACT(texto)) {
            if (s.Etiqueta == "BGM")
                c.NumerosMensaje = s.Valor(2);
            if (s.Etiqueta == "DTM")
                c.FechasMensaje = QDate::fromString(s.Valor(1, 1), "yyyyMMdd").toString("dd/MM/yyyy");
            if (s.Etiqueta == "NAD")
                c.SuProveedorMensaje = s.Valor(2);
        }
        c.FormatoMensaje = "ORDERS";
        c.CodigoCliente = "7";
        c.NombreCliente = "Cliente FTP";
    }
    bool IniciarServidor(const QStringList& Opciones = {})
    {
        // False covers both a missing pyftpdlib and a server that does not start; the tests skip
        // on it.
        if (!TServidorFTP::Disponible())
            return false;
        servidor.Opciones = Opciones;
        if (!servidor.Iniciar())
            return false;
        ajustes.Host = "127.0.0.1";
        ajustes.Puerto = servidor.Puerto;
        ajustes.Usuario = servidor.Usuario;
        ajustes.Clave = servidor.Clave;
        ajustes.TiempoConexion = 10;
        ajustes.TiempoTransferencia = 20;
        return true;
    }
    static QByteArray Bytes(const QString& ruta)
    {
        QFile f(ruta);
        // The marker text keeps a missing file apart from an existing empty one, which gives no
        // bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    static void Escribir(const QString& ruta, const QByteArray& datos)
    {
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        // A failed assertion leaves just this function; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    QStringList Locales(const char* carpeta) const
    {
        QStringList r = QDir(local.File(carpeta)).entryList(QDir::Files);
        r.sort();
        return r;
    }
    QStringList Filas()
    {
        QStringList r;
        for (const TMensajeBuzonFTP& m : buzon->ListarMensajes("7"))
            r << m.Procesado + " " + m.FechaMensaje1.date().toString("yyyy-MM-dd") + " " + m.NumeroBuzon + " " +
                     m.NumerosMensaje + " " + QFileInfo(m.NombreArchivo).fileName();
        return r;
    }
    TServidorFTP servidor;
    TTempFolder local;
    TAjustesBuzonFTP ajustes;
    std::unique_ptr<TBuzonFTPCliente> buzon;
    int lecturas = 0;
};

