#pragma once
// The SOAP carriers' shipments on both engines: a delivery note ready to ship, the carrier's
// settings pointing at a loopback fake that answers each operation (the local name of the
// body's element) as told and keeps every request, and the printing and waits recorded.
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "FalsoREST.h"
#include "webservices/TMDServiciosWeb.h"
#include "webservices/soap/SoapPrueba.h"

#include "platform/net/ServidoresPrueba.h"
#include "support/TempFolder.h"

#include <QRegularExpression>

// The texts at a path of local names ("ShipmentInfo/LabelType"), wherever it begins.
inline QStringList En(const QByteArray& sobre, const QString& ruta)
{
    QString x;
    for (const QString& paso : ruta.split('/'))
        x += "/*[local-name()='" + paso + "']";
    return XPath(sobre, ("/" + x).toUtf8().constData());
}

inline QString Uno(const QByteArray& sobre, const QString& ruta)
{
    const QStringList r = En(sobre, ruta);
    return r.isEmpty() ? QStringLiteral("<ninguno>") : r.front();
}

class TFalsoPorOperacion : public TServidorHttpPrueba
{
public:
    struct TPeticion {
        std::string Operacion, Accion, Ruta;
        QByteArray Sobre;
    };
    // The whole answer envelope of each operation; none: an empty body.
    std::map<std::string, std::string> Respuestas;

    TFalsoPorOperacion()
    {
        m_servidor.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            static const QRegularExpression cuerpo(QStringLiteral("<(?:[\\w.-]+:)?Body[^>]*>\\s*<(?:[\\w.-]+:)?([\\w.-]+)"));
            const QString op = cuerpo.match(QString::fromStdString(req.body)).captured(1);
            const std::string operacion = op.toStdString();
            {
                std::lock_guard b(m_cerrojo);
                m_peticiones.push_back({operacion, req.get_header_value("SOAPAction"), req.path,
                                        QByteArray::fromStdString(req.body)});
            }
            const auto r = Respuestas.find(operacion);
            res.set_content(r == Respuestas.end() ? SobreRespuesta("") : r->second, "text/xml; charset=utf-8");
        });
        Escuchar();
    }
    ~TFalsoPorOperacion() { Parar(); }
    QString Url(const char* ruta = "/servicio") const { return TServidorHttpPrueba::Url(ruta); }
    std::vector<TPeticion> Peticiones()
    {
        std::lock_guard b(m_cerrojo);
        return m_peticiones;
    }
    // The envelopes sent to one operation, in order.
    std::vector<QByteArray> Sobres(const std::string& Operacion)
    {
        std::vector<QByteArray> r;
        for (const auto& p : Peticiones())
            if (p.Operacion == Operacion)
                r.push_back(p.Sobre);
        return r;
    }

private:
    std::mutex m_cerrojo;
    std::vector<TPeticion> m_peticiones;
};

// A loopback HTTPS server with the given certificate that serves `Pdf` at "/etiqueta.pdf".
class TServidorEtiquetas
{
public:
    TServidorEtiquetas(const QString& Certificado, const QString& Clave, const QByteArray& Pdf)
        : m_servidor(Certificado.toUtf8().constData(), Clave.toUtf8().constData())
    {
        m_servidor.Get("/etiqueta.pdf", [Pdf](const httplib::Request&, httplib::Response& res) {
            res.set_content(Pdf.toStdString(), "application/pdf");
        });
        m_puerto = m_servidor.bind_to_any_port("127.0.0.1");
        m_hilo = std::thread([this] { m_servidor.listen_after_bind(); });
        while (!m_servidor.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TServidorEtiquetas()
    {
        m_servidor.stop();
        m_hilo.join();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(m_puerto) + "/etiqueta.pdf"; }

private:
    httplib::SSLServer m_servidor;
    std::thread m_hilo;
    int m_puerto = 0;
};
// An empty PDF (qpdf) served at two loopback HTTPS servers: one whose certificate the module
// is told to trust (AutoridadesDescargas = Autoridad), one self-signed it does not know. The
// keys and the PDF are made once per test program: key generation is what costs.
struct TEtiquetasHttps {
    TTempFolder Carpeta;
    QByteArray Pdf;
    QString Autoridad;
    std::unique_ptr<TServidorEtiquetas> Confiable, Ajeno;

    // False when openssl or qpdf failed.
    bool Preparar()
    {
        static TTempFolder claves;
        static const bool hechas = CrearCertificado(claves.Path(), QStringLiteral("confianza")) &&
                                   CrearCertificado(claves.Path(), QStringLiteral("ajeno")) &&
                                   EjecutarHerramienta(QStringLiteral("qpdf"),
                                                       {QStringLiteral("--empty"), claves.File(QStringLiteral("vacio.pdf"))})
                                           .Codigo == 0;
        QFile f(claves.File(QStringLiteral("vacio.pdf")));
        if (!hechas || !f.open(QIODevice::ReadOnly))
            return false;
        Pdf = f.readAll();
        Autoridad = claves.File(QStringLiteral("confianza.pem"));
        Confiable = std::make_unique<TServidorEtiquetas>(Autoridad, claves.File("confianza.key"), Pdf);
        Ajeno = std::make_unique<TServidorEtiquetas>(claves.File("ajeno.pem"), claves.File("ajeno.key"), Pdf);
        return true;
    }
    // qpdf --check on bytes printed as "PDF:<printer>:<bytes>".
    bool PdfValido(const QString& Impreso)
    {
        const QString ruta = Carpeta.File(QStringLiteral("descargado.pdf"));
        QFile d(ruta);
        if (!d.open(QIODevice::WriteOnly))
            return false;
        d.write(Impreso.section(QLatin1Char(':'), 2, -1).toLatin1());
        d.close();
        return EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--check"), ruta}).Codigo == 0;
    }
};

// Figures as Python writes them: `expresion` applied to each value (as x), one result a line.
inline QStringList ComoPython(const char* expresion, std::initializer_list<double> valores)
{
    QStringList lista;
    for (double v : valores)
        lista << QString::number(v, 'g', 17);
    const QString programa = QStringLiteral("for x in [%1]: print(%2)").arg(lista.join(','), QLatin1String(expresion));
    const QByteArray salida = EjecutarHerramienta(kPython, {QStringLiteral("-c"), programa}).Salida;
    return QString::fromUtf8(salida).split('\n', Qt::SkipEmptyParts);
}

class TransportistasSoap : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4, FechaTransporte = ?, HoraTransporte = ?, PesoBruto = 7.5, "
                 "NumeroBultos = 2 WHERE NumeroAlbaran = 10",
                 {QDateTime(QDate(2024, 7, 15), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(17, 30))});
        modulo.Enlaces.Conexion = [this] { return &Empresa(); };
        modulo.Enlaces.Facturacion = [this] { return facturacion.get(); };
        modulo.Enlaces.ImprimirEtiquetaTexto = [this](const QString& t, const QString& i) {
            impresos << "TXT:" + i + ":" + t;
            return QString();
        };
        modulo.Enlaces.ImprimirEtiquetaPDF = [this](const QString& a, const QString& i) {
            QFile f(a);
            f.open(QIODevice::ReadOnly);
            impresos << "PDF:" + i + ":" + QString::fromLatin1(f.readAll());
            return QString();
        };
        modulo.Enlaces.ImprimirEtiquetaImagen = [this](const QString& a, const QString& i) {
            QFile f(a);
            f.open(QIODevice::ReadOnly);
            impresos << "IMG:" + i + ":" + QString::fromLatin1(f.readAll());
            return QString();
        };
        modulo.Enlaces.Esperar = [this](int ms) { esperas << ms; };
    }
    // Carrier 4 with the given settings (the lines of "[Configuracion]"), plain HTTP allowed
    // to the fake.
    void Transportista(const QString& Configuracion)
    {
        Ejecutar("DELETE FROM TRANSPRT WHERE Codigo = 4");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (4, 'T', ?)",
                 {"[Configuracion]\r\n" + Configuracion + "\r\nPermitirHttp=SI\r\n[Plantilla]\r\n"});
    }
    // A packing-list line of note 10.
    void FilaEmpaque(int Linea, int Envase, int Contenedor, double Peso, const char* Medidas, double PesoContenedor,
                     const char* MedidasContenedor)
    {
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, NumeroEnvase, NumeroEnvaseContenedor, PesoBrutoConEnvase, "
                 "MedidasEnvase, PesoBrutoConContenedor, MedidasEnvaseContenedor) VALUES (10, ?, ?, ?, ?, ?, ?, ?)",
                 {Linea, Envase, Contenedor, Peso, Medidas, PesoContenedor, MedidasContenedor});
    }
    // Note 10 without a packing list but with a line whose article packs 10 a box of 100x200x50.
    void SinListaDeEmpaque()
    {
        Ejecutar("DELETE FROM LPACKING");
        Tabla("ENVASE");
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, Medidas, Peso, NumeroEtiquetas) VALUES "
                 "('CAJA', 'Caja', '100x200x50', 0.5, 1)");
        Ejecutar("UPDATE ARTICULO SET CantidadPorEnvase = 10, CodigoEnvase = 'CAJA', MasaNeta = 0.1 WHERE Codigo = 'A'");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, CodigoCliente, Descripcion, "
                 "Importe) VALUES (10, 1, 'A', 25, 1, 'Tornillos', 5)");
    }
    QString Nota()
    {
        return Texto("SELECT IdEnvio, SituacionEnvio FROM ALBARAN WHERE NumeroAlbaran = 10");
    }
    QString Etiquetas()
    {
        return Texto("SELECT IdObjeto, Nombre, TipoObjeto FROM BLOBTAB ORDER BY ClaveTabla, IdObjeto");
    }
    void Etiqueta(const QString& clave, const QString& id, const QString& nombre)
    {
        Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre) "
                 "VALUES ('ALBARAN', ?, ?, 'TXT', ?)",
                 {clave, id, nombre});
    }

    TMDServiciosWeb modulo;
    TFalsoPorOperacion falso;
    QStringList impresos;
    QList<int> esperas;
};
