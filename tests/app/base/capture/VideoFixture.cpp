/*
 * Encodes plain grey frames with libav and muxes them into a file, so that tests have a real video
 * to read. writeTestVideo opens the encoder and the container, writes the header, sends the frames
 * one by one through encode, flushes and writes the trailer. The smart pointers release everything
 * on each early return.
 */
#include "tests/app/base/capture/VideoFixture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>
#include <memory>

namespace vanto::testing {

namespace {

struct OutputCloser {
    void operator()(AVFormatContext* output) const {
        // The file has to be closed while the context that points to it still exists. The pointer
        // is null when the failure came before avio_open.
        if (output->pb) avio_closep(&output->pb);
        avformat_free_context(output);
    }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// Sends one frame and writes whatever packets are ready, which may be none. A null frame tells the
// encoder to give up all it still holds.
bool encode(AVCodecContext* codec, const AVFrame* frame, AVFormatContext* output, const AVStream* stream) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    while (avcodec_receive_packet(codec, packet.get()) == 0) {
        // Each frame lasts one tick, so that the container's length counts the last frame too.
        packet->duration = 1;
        // Converts times and duration from frames to the stream's unit, so the duration must be
        // set before it. With a stream unit of 1/10240 s at 10 frames per second, one tick becomes
        // 1024.
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(output, packet.get()) < 0) return false;
    }
    return true;
}

}  // namespace

// Width and height should be even, as the colour planes are half as large each way.
bool writeTestVideo(const std::string& path, int width, int height, int frames, int framesPerSecond) {
    AVFormatContext* made = nullptr;
    // The container is chosen by the path's extension.
    if (avformat_alloc_output_context2(&made, nullptr, nullptr, path.c_str()) < 0) return false;
    std::unique_ptr<AVFormatContext, OutputCloser> output(made);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return false;
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(encoder));
    codec->width = width;
    codec->height = height;
    // One tick is one frame, so the frame's index serves as its timestamp.
    codec->time_base = {1, framesPerSecond};
    codec->framerate = {framesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = frames;
    // Such containers keep the codec's header once for the whole stream; the flag only works when
    // set before the encoder is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) return false;
    avcodec_parameters_from_context(stream->codecpar, codec.get());
    // Only a wish: writing the header may change it, which is why encode reads it from the stream
    // again.
    stream->time_base = codec->time_base;
    if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(output.get(), nullptr) < 0) return false;

    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    frame->format = codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
    for (int index = 0; index < frames; ++index) {
        // The encoder may still refer to the last picture, and then this gives the frame a buffer
        // of its own.
        if (av_frame_make_writable(frame.get()) < 0) return false;
        // Row by row, because linesize may be larger than width. The brightness is stored in a
        // byte, so it rises up to frame index 191 (255) and would start again from 0 after that.
        for (int y = 0; y < height; ++y) std::memset(frame->data[0] + y * frame->linesize[0], 64 + index, width);
        // 128 is the neutral value of both colour planes and makes the picture grey.
        for (int plane = 1; plane < 3; ++plane) {
            for (int y = 0; y < height / 2; ++y)
                std::memset(frame->data[plane] + y * frame->linesize[plane], 128, width / 2);
        }
        frame->pts = index;
        if (!encode(codec.get(), frame.get(), output.get(), stream)) return false;
    }
    // Without this flush, frames still waiting in the encoder would be missing from the file.
    if (!encode(codec.get(), nullptr, output.get(), stream)) return false;
    return av_write_trailer(output.get()) == 0;
}

}  // namespace vanto::testing
